// The one place that names the X11 backend: the program runs on it on Linux.
#include <memory>

#include "platform/backend.h"
#include "platform/x11/x11_backend.h"

namespace platform {

std::unique_ptr<Backend> CreatePlatformBackend() {
  return std::make_unique<X11Backend>(ProgramResources());
}

}  // namespace platform
