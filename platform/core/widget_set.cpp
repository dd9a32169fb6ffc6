/*
 * Keeps one pointer to the current backend, set when a scope object is constructed and cleared
 * when it is destroyed, for controls to fetch.
 */
#include "platform/core/widget_set.h"

#include <cassert>

namespace {
platform::Backend* current_widget_set = nullptr;
}

platform::Backend& WidgetSet() {
  assert(current_widget_set != nullptr);
  return *current_widget_set;
}

bool HasWidgetSet() {
  return current_widget_set != nullptr;
}

TWidgetSetScope::TWidgetSetScope(platform::Backend& backend) {
  assert(current_widget_set == nullptr);
  current_widget_set = &backend;
}

TWidgetSetScope::~TWidgetSetScope() {
  current_widget_set = nullptr;
}
