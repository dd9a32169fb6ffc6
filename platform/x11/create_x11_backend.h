// The X11 backend as the rest of the program sees it: a Backend made by one call. Everything
// else in x11/ is the backend's own and includes Xlib; this header keeps Xlib and its macros
// (None, Bool, Status...) away from whoever includes it.
#pragma once

#include <memory>
#include <span>

#include "platform/backend.h"
#include "platform/resources/embedded_resources.h"

namespace platform {

// Connects to $DISPLAY; `resources` are what FindResource finds. Throws EBackendError when
// there is no display or it cannot be opened.
std::unique_ptr<Backend> CreateX11Backend(std::span<const EmbeddedResource> resources);

}  // namespace platform
