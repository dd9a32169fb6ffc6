#include "platform/core/libraries.h"

#include <utility>

TPlatformLibraries::TPlatformLibraries(std::unique_ptr<platform::Backend> widget_set,
                                       TErrorOutput errors)
    : widget_set_(std::move(widget_set)),
      widget_set_scope_(*widget_set_),
      application_(new TApplication(nullptr, std::move(errors))) {
  Application = application_.get();
}

TPlatformLibraries::~TPlatformLibraries() {
  // The global goes first: what the application frees must not reach back into it while it
  // is being destroyed.
  Application = nullptr;
  application_.reset();
}
