// The X11 backend as the rest of the program sees it: a Backend made by one call. The other
// headers in x11/ are the backend's own (its tests aside, the program includes only this one);
// none of them brings in Xlib.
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
