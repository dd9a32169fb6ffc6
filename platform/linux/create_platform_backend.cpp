// The one place that names the Linux backends: the program runs on Wayland or on X11
// (backend_choice.h). Each backend loads nothing of the other window system.
#include <cstdlib>
#include <memory>

#include "platform/backend.h"
#include "platform/linux/backend_choice.h"
#include "platform/posix/standard_descriptors.h"
#include "platform/wayland/create_wayland_backend.h"
#include "platform/x11/create_x11_backend.h"

namespace platform {

// The program's first step: nothing has opened a file or a socket before it.
std::unique_ptr<Backend> CreatePlatformBackend() {
  posix::OpenClosedStandardDescriptors();
  return ChooseBackend(
      ForcedWindowSystem(std::getenv(kBackendSetting)),
      [] { return CreateWaylandBackend(ProgramResources()); },
      [] { return CreateX11Backend(ProgramResources()); });
}

void ShowFatalError(std::string_view, std::string_view) {}

}  // namespace platform
