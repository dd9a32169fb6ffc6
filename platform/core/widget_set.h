// The widget set: the backend the class library runs on, for the whole run of the program.
//
// It is one of the program's few globals by design, beside Application and Form1: a pointer to
// the backend (non-owning), kept in widget_set.cpp. TPlatformLibraries, which owns the backend,
// sets it through a TWidgetSetScope as start-up's first step and clears it as its last, so it
// is set from before the application exists until after every form and control is freed.
// Controls reach their windows through it rather than through a backend passed down to each.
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
