#include "platform/core/libraries.h"

TPlatformLibraries::TPlatformLibraries(std::unique_ptr<platform::Backend> widget_set,
                                       std::ostream& errors)
    : widget_set_(std::move(widget_set)),
      widget_set_scope_(*widget_set_),
      application_(new TApplication(nullptr, errors)) {
  Application = application_.get();
}

TPlatformLibraries::~TPlatformLibraries() {
  // The global goes first: what the application frees must not reach back into it while it
  // is being destroyed.
  Application = nullptr;
  application_.reset();
}
