// The class library's life in the program: the widget set and the application object.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/core/application.h"
#include "platform/core/error_output.h"
#include "platform/core/widget_set.h"

// Brings the widget set and the global Application into being and releases them in reverse
// order; releasing the application frees its forms and their controls. The application
// reports the exceptions of event handlers on `errors`.
class TPlatformLibraries {
 public:
  TPlatformLibraries(std::unique_ptr<platform::Backend> widget_set, TErrorOutput errors);
  ~TPlatformLibraries();
  TPlatformLibraries(const TPlatformLibraries&) = delete;
  TPlatformLibraries& operator=(const TPlatformLibraries&) = delete;

 private:
  std::unique_ptr<platform::Backend> widget_set_;
  TWidgetSetScope widget_set_scope_;
  std::unique_ptr<TApplication> application_;
};
