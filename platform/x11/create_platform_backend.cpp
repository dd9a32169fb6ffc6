// The one place that names the X11 backend: the program runs on it on Linux.
#include <memory>

#include "platform/backend.h"
#include "platform/x11/create_x11_backend.h"

namespace platform {

std::unique_ptr<Backend> CreatePlatformBackend() {
  return CreateX11Backend(ProgramResources());
}

void ShowFatalError(std::string_view, std::string_view) {}

}  // namespace platform
