// The widget set: the backend the class library runs on, for the whole run of the program.
#pragma once

#include "platform/backend.h"

// The current widget set. Only valid while a TWidgetSetScope is alive.
platform::Backend& WidgetSet();
bool HasWidgetSet();

// Makes a backend the widget set for its lifetime (start-up's first step sets it up, its last
// releases it). Scopes do not nest.
class TWidgetSetScope {
 public:
  explicit TWidgetSetScope(platform::Backend& backend);
  ~TWidgetSetScope();
  TWidgetSetScope(const TWidgetSetScope&) = delete;
  TWidgetSetScope& operator=(const TWidgetSetScope&) = delete;
};
