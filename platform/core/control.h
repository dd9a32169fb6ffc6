// TControl and TWinControl: components with a place on a form.
//
// A control's bounds are relative to its parent's client area. A TWinControl has a window of
// the backend's (its handle) and can hold the keyboard focus; other controls draw on their
// parent's window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core/accessibility_listener.h"
#include "platform/core/component.h"
#include "platform/core/published.h"

class TForm;
class TWinControl;

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  ~TControl() override;

  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  std::int32_t Left() const { return left_; }
  std::int32_t Top() const { return top_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  void SetLeft(std::int32_t value) { left_ = value; }
  void SetTop(std::int32_t value) { top_ = value; }
  void SetWidth(std::int32_t value) { width_ = value; }
  void SetHeight(std::int32_t value) { height_ = value; }
  platform::Rect BoundsRect() const {
    return platform::Rect::FromBounds(left_, top_, width_, height_);
  }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);

  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }
  virtual void Click();

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  // Whether other controls may stand in this one (only a form's client area takes them).
  virtual bool AcceptsControls() const { return false; }

  // What an assistive technology is told the control is, and the name of its default action
  // (empty: none), which DoDefaultAction does as the user's own input would.
  virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::kUnknown; }
  virtual const char* DefaultActionName() const { return ""; }
  virtual void DoDefaultAction() {}

 private:
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::string caption_;
  TNotifyEvent on_click_;
  TWinControl* parent_ = nullptr;
};

// The form `control` stands in (itself, if it is one), or null.
TForm* GetParentForm(const TControl& control);

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  std::int32_t TabOrder() const { return tab_order_; }
  void SetTabOrder(std::int32_t value) { tab_order_ = value; }
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool value) { tab_stop_ = value; }

  const std::vector<TControl*>& Controls() const { return controls_; }

  platform::Handle Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != platform::kNoHandle; }
  // Creates the window of this control and of its child controls, if not there yet.
  void HandleNeeded();

  // The keyboard focus, as the form routes it.
  virtual void FocusChanged(bool /*focused*/) {}
  virtual void KeyDown(platform::Key /*key*/) {}
  virtual void KeyUp(platform::Key /*key*/) {}
  // Mouse input in the form's client coordinates; the control that took the press gets the
  // moves and the release wherever they happen, until the release. Otherwise moves go to the
  // control under the pointer, and MouseLeave to the one it has left.
  virtual void MouseDown(platform::Point /*position*/) {}
  virtual void MouseUp(platform::Point /*position*/) {}
  virtual void MouseMove(platform::Point /*position*/) {}
  virtual void MouseLeave() {}
  // The form's window gained or lost the keyboard focus of the window system.
  virtual void WindowActiveChanged(bool /*active*/) {}

 protected:
  // Creates this control's own window; the parent's handle exists already.
  virtual platform::Handle CreateWindowHandle() = 0;

 private:
  friend class TControl;
  void DestroyHandle();

  std::int32_t tab_order_ = -1;
  bool tab_stop_ = false;
  std::vector<TControl*> controls_;
  platform::Handle handle_ = platform::kNoHandle;
};
