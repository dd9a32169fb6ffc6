// TButton: a push button and its press logic.
//
// Pressing by mouse or by Space only clicks on the matching release, and a mouse release only
// clicks inside the button; losing the focus ends either press without a click. Enter clicks
// at once, as the focused button is the form's default button. Backends with native buttons
// report finished clicks instead, which end in Click().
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

 protected:
  platform::Handle CreateWindowHandle() override;

 private:
  void UpdateLook();

  bool focused_ = false;
  bool pressed_by_mouse_ = false;
  bool pressed_by_key_ = false;
  platform::ButtonLook look_;
};
