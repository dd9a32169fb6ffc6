#include "platform/core/button.h"

#include <array>

#include "platform/core/widget_set.h"

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

namespace {

constexpr std::array kButtonProperties{
    PublishedProperty{"Caption", AssignString<TControl, &TControl::SetCaption>},
};

}  // namespace

const TClassInfo& TButton::ClassInfo() {
  static constexpr TClassInfo info(
      "TButton", &TWinControl::ClassInfo,
      [](TComponent* owner) -> TComponent* { return new TButton(owner); },
      {.properties = kButtonProperties});
  return info;
}

platform::Handle TButton::CreateWindowHandle() {
  return WidgetSet().CreateButton(
      {.form = Parent()->Handle(), .caption = Caption(), .bounds = BoundsRect()});
}

void TButton::FocusChanged(bool focused) {
  focused_ = focused;
  if (!focused) EndPresses();
  UpdateLook();
}

void TButton::WindowActiveChanged(bool active) {
  window_active_ = active;
  if (!active) EndPresses();
  UpdateLook();
}

// As on Windows, losing the focus ends a press without a click, whether the press came from
// Space or from the mouse: the release that follows finds nothing pressed.
void TButton::EndPresses() {
  pressed_by_key_ = false;
  pressed_by_mouse_ = false;
}

// Click() comes last wherever it is called below: the OnClick handler may free the button,
// and its form with it, so nothing of the button may be touched after it.
void TButton::KeyDown(platform::Key key) {
  if (key == platform::Key::kReturn) {
    Click();
    return;
  }
  pressed_by_key_ = true;
  UpdateLook();
}

void TButton::KeyUp(platform::Key key) {
  if (key != platform::Key::kSpace || !pressed_by_key_) return;
  pressed_by_key_ = false;
  UpdateLook();
  Click();
}

void TButton::DoDefaultAction() {
  KeyDown(platform::Key::kSpace);
  KeyUp(platform::Key::kSpace);
}

void TButton::MouseDown(platform::Point position) {
  pressed_by_mouse_ = true;
  pointer_inside_ = BoundsRect().Contains(position);
  UpdateLook();
}

void TButton::MouseUp(platform::Point position) {
  pointer_inside_ = BoundsRect().Contains(position);
  const bool clicked = pressed_by_mouse_ && pointer_inside_;
  pressed_by_mouse_ = false;
  UpdateLook();
  if (clicked) Click();
}

void TButton::MouseMove(platform::Point position) {
  pointer_inside_ = BoundsRect().Contains(position);
  UpdateLook();
}

void TButton::MouseLeave() {
  pointer_inside_ = false;
  UpdateLook();
}

void TButton::UpdateLook() {
  const platform::ButtonLook look{
      .pressed = (pressed_by_mouse_ && pointer_inside_) || pressed_by_key_,
      .focused = focused_,
      .hot = pointer_inside_,
      .window_active = window_active_};
  if (look == look_) return;
  look_ = look;
  if (HandleAllocated()) WidgetSet().SetButtonLook(Handle(), look_);
}
