// The Wayland backend as the rest of the program sees it: a Backend made by one call. This
// header names no Wayland header; everything else in wayland/ is the backend's own.
#pragma once

#include <memory>
#include <span>

#include "platform/backend.h"
#include "platform/resources/embedded_resources.h"

namespace platform {

// Loads the Wayland libraries and connects to the compositor (WAYLAND_DISPLAY, or wayland-0
// in XDG_RUNTIME_DIR); `resources` are what FindResource finds. Throws EBackendError when a
// library is missing or no compositor answers; the message then begins with "no Wayland
// compositor" or names the library.
std::unique_ptr<Backend> CreateWaylandBackend(std::span<const EmbeddedResource> resources);

}  // namespace platform
