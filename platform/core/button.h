// TButton: a push button and its press logic.
//
// Pressing by mouse or by Space only clicks on the matching release, and a mouse release only
// clicks inside the button; losing the focus, or the form's window losing it, ends either press
// without a click. Enter clicks at once, as the focused button is the form's default button.
// A mouse press shows as pressed only while the pointer is over the button: dragged off, the
// button looks raised, and back over it, pressed again. Backends with native buttons report
// finished clicks instead, which end in Click().
#pragma once

#include "platform/core/control.h"

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  void FocusChanged(bool focused) override;
  void KeyDown(platform::Key key) override;
  void KeyUp(platform::Key key) override;
  void MouseDown(platform::Point position) override;
  void MouseUp(platform::Point position) override;
  void MouseMove(platform::Point position) override;
  void MouseLeave() override;
  void WindowActiveChanged(bool active) override;

  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::kPushButton; }
  const char* DefaultActionName() const override { return "click"; }
  // Pressed and released as with Space.
  void DoDefaultAction() override;

 protected:
  platform::Handle CreateWindowHandle() override;

 private:
  void EndPresses();
  void UpdateLook();

  bool focused_ = false;
  bool window_active_ = false;
  bool pointer_inside_ = false;
  bool pressed_by_mouse_ = false;
  bool pressed_by_key_ = false;
  platform::ButtonLook look_;
};
