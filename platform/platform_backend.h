// The window-system backend the program runs on. Each platform's backend folder defines
// CreatePlatformBackend; the build links exactly one of them.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// Connects to the window system. Throws EBackendError when that is not possible.
std::unique_ptr<Backend> CreatePlatformBackend();

}  // namespace platform
