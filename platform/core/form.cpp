/*
 * Turns window-system input into calls on the form's direct child controls and tells one optional
 * listener what changed. Show creates the windows and picks a first focus; after that the input
 * handlers work from three remembered pointers: the focused control, the one holding the mouse
 * press and the one under the pointer. The two mouse pointers are looked up in Controls() again
 * before use, because a control may have left the form meanwhile. Focus, activation, size and
 * position that bring nothing new return early and are not announced.
 */
#include "platform/core/form.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/form_loader.h"
#include "platform/core/widget_set.h"

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

TForm::~TForm() {
  // The member is cleared before the call, so a change made while the listener handles
  // FormDestroying is not reported back to it.
  if (listener_ != nullptr) std::exchange(listener_, nullptr)->FormDestroying(*this);
}

void TForm::NotifyChange(TFormChange change) {
  if (listener_ != nullptr) listener_->FormChanged(*this, change);
}

void TForm::NotifyCaption(TControl& control) {
  if (listener_ != nullptr) listener_->CaptionChanged(control);
}

namespace {

constexpr std::array kFormProperties{
    PublishedProperty{"Caption", AssignString<TControl, &TControl::SetCaption>},
    PublishedProperty{"ClientWidth", AssignExtent<TForm, &TForm::SetClientWidth>},
    PublishedProperty{"ClientHeight", AssignExtent<TForm, &TForm::SetClientHeight>},
    // The version of the designer that wrote the layout: accepted as a string, and of no use
    // to the form.
    PublishedProperty{"LCLVersion", [](TComponent&, const platform::StreamValue& value,
                                       TComponent&) { StringValue(value); }},
};

}  // namespace

const TClassInfo& TForm::ClassInfo() {
  static constexpr TClassInfo info("TForm", &TWinControl::ClassInfo, nullptr,
                                   {.properties = kFormProperties});
  return info;
}

void TForm::AfterConstruction() {
  ReadFormLayout(*this);
}

// Left and Top place the client area, not the outer frame; HandleMove stores the same kind of
// position.
platform::Handle TForm::CreateWindowHandle() {
  return WidgetSet().CreateForm(
      {.caption = Caption(),
       .client_bounds = platform::Rect::FromBounds(Left(), Top(), client_width_, client_height_),
       .background = ColorToRgb(Color())});
}

// The old control hears of its loss before the new one gains the focus, and the listener is told
// last, when ActiveControl() is already the new one. Null takes the focus away from all.
void TForm::SetActiveControl(TWinControl* control) {
  if (control == active_control_) return;
  if (active_control_ != nullptr) active_control_->FocusChanged(false);
  active_control_ = control;
  if (active_control_ != nullptr) active_control_->FocusChanged(true);
  NotifyChange(TFormChange::kFocus);
}

TWinControl* TForm::FirstInTabOrder() const {
  TWinControl* first = nullptr;
  for (TControl* control : Controls()) {
    auto* candidate = dynamic_cast<TWinControl*>(control);
    if (candidate == nullptr || !candidate->TabStop()) continue;
    // The strict comparison lets the earlier control win a tie: with tab orders 2, 0, 0 the second
    // control is chosen. The default of -1 comes before 0.
    if (first == nullptr || candidate->TabOrder() < first->TabOrder()) first = candidate;
  }
  return first;
}

void TForm::Show() {
  // Windows must exist first, as the focused control's handle is passed to ShowForm.
  HandleNeeded();
  if (active_control_ == nullptr) SetActiveControl(FirstInTabOrder());
  WidgetSet().ShowForm(
      Handle(), active_control_ != nullptr ? active_control_->Handle() : platform::kNoHandle);
  if (!std::exchange(shown_, true)) NotifyChange(TFormChange::kShown);
}

void TForm::Close() {
  if (!CloseQuery()) return;
  // The owner may free this form during the call, so nothing may touch a member after it.
  if (Owner() != nullptr) Owner()->CloseComponent(*this);
}

TWinControl* TForm::ControlAt(platform::Point position) const {
  for (TControl* control : Controls()) {
    auto* target = dynamic_cast<TWinControl*>(control);
    if (target != nullptr && target->BoundsRect().Contains(position)) return target;
  }
  return nullptr;
}

// Compares addresses without dereferencing `control`, so it may be asked about a freed one: the
// TControl destructor takes it out of Controls().
TWinControl* TForm::StillHere(TWinControl* control) const {
  return std::find(Controls().begin(), Controls().end(), control) != Controls().end() ? control
                                                                                      : nullptr;
}

void TForm::SetHotControl(TWinControl* control) {
  TWinControl* left = StillHere(hot_control_);
  hot_control_ = control;
  if (left != nullptr && left != control) left->MouseLeave();
}

void TForm::HandleMouseDown(platform::Point position) {
  TWinControl* target = ControlAt(position);
  SetHotControl(target);
  if (target == nullptr) return;
  // A button takes the focus when pressed, as on Windows.
  if (target->TabStop()) SetActiveControl(target);
  mouse_capture_ = target;
  target->MouseDown(position);
}

void TForm::HandleMouseUp(platform::Point position) {
  // The capture is given up before MouseUp runs, so moves caused by the handler follow the pointer
  // again.
  TWinControl* target = StillHere(std::exchange(mouse_capture_, nullptr));
  if (target == nullptr) return;
  target->MouseUp(position);
  // The capture ends: from now on the pointer is over whatever lies under it.
  hot_control_ = target;
  // Pressed on A and released over B: A gets MouseUp, then MouseLeave, and B gets MouseMove.
  HandleMouseMove(position);
}

void TForm::HandleMouseMove(platform::Point position) {
  if (TWinControl* capture = StillHere(mouse_capture_)) {
    capture->MouseMove(position);
    return;
  }
  TWinControl* target = ControlAt(position);
  SetHotControl(target);
  if (target != nullptr) target->MouseMove(position);
}

void TForm::HandleMouseLeave() {
  // While a press is held, leaving the window changes nothing; the release settles what is hot.
  if (StillHere(mouse_capture_) == nullptr) SetHotControl(nullptr);
}

void TForm::HandleActivation(bool active) {
  if (active == window_active_) return;
  window_active_ = active;
  for (TControl* control : Controls()) {
    if (auto* target = dynamic_cast<TWinControl*>(control)) target->WindowActiveChanged(active);
  }
  NotifyChange(TFormChange::kActivation);
}

void TForm::HandleKey(platform::Key key, bool down) {
  if (active_control_ == nullptr) return;
  if (down) {
    active_control_->KeyDown(key);
  } else {
    active_control_->KeyUp(key);
  }
}

void TForm::HandleResize(platform::Size client) {
  if (client == platform::Size{client_width_, client_height_}) return;
  client_width_ = client.width;
  client_height_ = client.height;
  NotifyChange(TFormChange::kBounds);
}

void TForm::HandleMove(platform::Point client_origin) {
  if (client_origin == platform::Point{Left(), Top()}) return;
  SetLeft(client_origin.x);
  SetTop(client_origin.y);
  NotifyChange(TFormChange::kBounds);
}

TControl* TForm::FindControlByHandle(platform::Handle handle) {
  for (TControl* control : Controls()) {
    auto* win_control = dynamic_cast<TWinControl*>(control);
    if (win_control != nullptr && win_control->Handle() == handle) return control;
  }
  return nullptr;
}
