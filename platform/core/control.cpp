#include "platform/core/control.h"

#include <algorithm>
#include <array>

#include "platform/core/widget_set.h"

TControl::~TControl() {
  SetParent(nullptr);
}

void TControl::Click() {
  if (on_click_) on_click_(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->controls_.push_back(this);
}

TWinControl::~TWinControl() {
  // Children are components of the form and are freed by it later; here their windows go
  // first, before the window they stand in, and they lose their parent.
  for (TControl* child : std::vector<TControl*>(controls_)) {
    if (auto* win_child = dynamic_cast<TWinControl*>(child)) win_child->DestroyHandle();
    child->SetParent(nullptr);
  }
  DestroyHandle();
}

void TWinControl::HandleNeeded() {
  if (!HandleAllocated()) handle_ = CreateWindowHandle();
  for (TControl* child : controls_) {
    if (auto* win_child = dynamic_cast<TWinControl*>(child)) win_child->HandleNeeded();
  }
}

void TWinControl::DestroyHandle() {
  if (!HandleAllocated()) return;
  if (HasWidgetSet()) WidgetSet().DestroyWindow(handle_);
  handle_ = platform::kNoHandle;
}

namespace {

// Caption is published by the classes that show one (TButton, TForm), not by every control.
constexpr std::array kControlProperties{
    PublishedProperty{"Left", AssignInteger<TControl, &TControl::SetLeft>},
    PublishedProperty{"Top", AssignInteger<TControl, &TControl::SetTop>},
    PublishedProperty{"Width", AssignInteger<TControl, &TControl::SetWidth>},
    PublishedProperty{"Height", AssignInteger<TControl, &TControl::SetHeight>},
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
