// TForm: a top-level window built from its layout.
//
// Construction of a form has two steps: the C++ constructor makes the bare form, and
// AfterConstruction, which whoever creates a form calls next (TApplication::CreateForm does),
// builds it from the layout resource named after its class. Only then is the most derived
// class known, whose published tables the layout binds to.
//
// The form routes the backend's input: keys to the focused control, a mouse press to the
// control under it and the moves and release that follow to the same control; other moves to
// the control under the pointer. Its window's activation goes to all its controls.
#pragma once

#include "platform/core/color.h"
#include "platform/core/control.h"

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  // Reads the layout resource named after the class (see form_loader.h).
  virtual void AfterConstruction();

  bool AcceptsControls() const override { return true; }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::kFrame; }

  std::int32_t ClientWidth() const { return client_width_; }
  std::int32_t ClientHeight() const { return client_height_; }
  void SetClientWidth(std::int32_t value) { client_width_ = value; }
  void SetClientHeight(std::int32_t value) { client_height_ = value; }
  TColor Color() const { return clBtnFace; }

  TWinControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(TWinControl* control);

  // Shows the window and brings it to the front; the first control in tab order takes the
  // focus if none has it yet.
  void Show();
  // Asks CloseQuery, then the owner to close the form (TApplication frees its main form and
  // terminates).
  void Close();
  virtual bool CloseQuery() { return true; }

  void HandleMouseDown(platform::Point position);
  void HandleMouseUp(platform::Point position);
  void HandleMouseMove(platform::Point position);
  void HandleMouseLeave();
  void HandleActivation(bool active);
  bool WindowActive() const { return window_active_; }
  void HandleKey(platform::Key key, bool down);
  void HandleResize(platform::Size client);
  // The client area's top left corner is now at `client_origin` on the screen.
  void HandleMove(platform::Point client_origin);
  bool Shown() const { return shown_; }
  TControl* FindControlByHandle(platform::Handle handle);

  // The one listener told of the changes that an assistive technology sees (null: none).
  void SetAccessibilityListener(TAccessibilityListener* listener) { listener_ = listener; }
  void NotifyChange(TFormChange change);
  void NotifyCaption(TControl& control);

 protected:
  platform::Handle CreateWindowHandle() override;

 private:
  TWinControl* FirstInTabOrder() const;
  TWinControl* ControlAt(platform::Point position) const;
  // `control` if it still stands in the form, else null.
  TWinControl* StillHere(TWinControl* control) const;
  void SetHotControl(TWinControl* control);

  std::int32_t client_width_ = 0;
  std::int32_t client_height_ = 0;
  TWinControl* active_control_ = nullptr;
  TWinControl* mouse_capture_ = nullptr;
  TWinControl* hot_control_ = nullptr;  // under the pointer
  bool window_active_ = false;
  bool shown_ = false;
  TAccessibilityListener* listener_ = nullptr;
};
