// The one place that names the Win32 backend: the program on Windows runs on it.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/win32_backend.h"

namespace platform {

std::unique_ptr<Backend> CreatePlatformBackend() {
  return std::make_unique<Win32Backend>();
}

// A program started from Explorer has no standard error, so the message box is all that the
// user sees of the failure. MB_SETFOREGROUND: the box comes to the front, as the program has
// no window of its own (left) to be in front of.
void ShowFatalError(std::string_view program, std::string_view message) {
  MessageBoxW(nullptr, Widen(message).c_str(), Widen(program).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace platform
