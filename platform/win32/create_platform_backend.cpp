// The one place that names the Win32 backend: the program on Windows runs on it.
#include <memory>

#include "platform/backend.h"
#include "platform/win32/win32_backend.h"

namespace platform {

std::unique_ptr<Backend> CreatePlatformBackend() {
  return std::make_unique<Win32Backend>();
}

}  // namespace platform
