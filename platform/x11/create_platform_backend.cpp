// The one place that names the X11 backend: the program runs on it on Linux.
#include <memory>

#include "platform/backend.h"
#include "platform/posix/standard_descriptors.h"
#include "platform/x11/create_x11_backend.h"

namespace platform {

// The program's first step: nothing has opened a file or a socket before it.
std::unique_ptr<Backend> CreatePlatformBackend() {
  posix::OpenClosedStandardDescriptors();
  return CreateX11Backend(ProgramResources());
}

void ShowFatalError(std::string_view, std::string_view) {}

}  // namespace platform
