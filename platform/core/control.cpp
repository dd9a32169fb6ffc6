#include "platform/core/control.h"

#include <algorithm>
#include <array>

#include "platform/core/form.h"
#include "platform/core/widget_set.h"

TControl::~TControl() {
  SetParent(nullptr);
}

void TControl::Click() {
  if (on_click_) on_click_(this);
}

void TControl::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  if (TForm* form = GetParentForm(*this)) form->NotifyCaption(*this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  TForm* left = parent_ != nullptr ? GetParentForm(*parent_) : nullptr;
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->controls_.push_back(this);
  if (left != nullptr) left->NotifyChange(TFormChange::kControls);
  TForm* joined = parent_ != nullptr ? GetParentForm(*parent_) : nullptr;
  if (joined != nullptr && joined != left) joined->NotifyChange(TFormChange::kControls);
}

// While a form is being freed it is no longer one: its controls leave it unannounced, as the
// listener has let go of the form before.
TForm* GetParentForm(const TControl& control) {
  const TControl* top = &control;
  while (top->Parent() != nullptr) top = top->Parent();
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

TWinControl::~TWinControl() {
  // Children are components of the form and are freed by it later; here their windows go
  // (DestroyHandle), and they lose their parent.
  DestroyHandle();
  for (TControl* child : std::vector<TControl*>(controls_)) child->SetParent(nullptr);
}

void TWinControl::HandleNeeded() {
  if (!HandleAllocated()) handle_ = CreateWindowHandle();
  for (TControl* child : controls_) {
    if (auto* win_child = dynamic_cast<TWinControl*>(child)) win_child->HandleNeeded();
  }
}

// Children's windows go first, deepest first, so that each native window is destroyed once
// and by us: a window system destroys the children of a window with it, and destroying them
// again afterwards would name windows that no longer exist.
void TWinControl::DestroyHandle() {
  for (TControl* child : controls_) {
    if (auto* win_child = dynamic_cast<TWinControl*>(child)) win_child->DestroyHandle();
  }
  if (!HandleAllocated()) return;
  if (HasWidgetSet()) WidgetSet().DestroyWindow(handle_);
  handle_ = platform::kNoHandle;
}

namespace {

// Caption is published by the classes that show one (TButton, TForm), not by every control.
constexpr std::array kControlProperties{
    PublishedProperty{"Left", AssignPosition<TControl, &TControl::SetLeft>},
    PublishedProperty{"Top", AssignPosition<TControl, &TControl::SetTop>},
    PublishedProperty{"Width", AssignExtent<TControl, &TControl::SetWidth>},
    PublishedProperty{"Height", AssignExtent<TControl, &TControl::SetHeight>},
    PublishedProperty{"OnClick", AssignNotifyEvent<TControl, &TControl::SetOnClick>},
};

constexpr std::array kWinControlProperties{
    PublishedProperty{"TabOrder", AssignInteger<TWinControl, &TWinControl::SetTabOrder>},
};

}  // namespace

const TClassInfo& TControl::ClassInfo() {
  static constexpr TClassInfo info("TControl", &TComponent::ClassInfo, nullptr,
                                   {.properties = kControlProperties});
  return info;
}

const TClassInfo& TWinControl::ClassInfo() {
  static constexpr TClassInfo info("TWinControl", &TControl::ClassInfo, nullptr,
                                   {.properties = kWinControlProperties});
  return info;
}
