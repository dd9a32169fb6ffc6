// Which window system the Linux program runs on: Wayland where a compositor answers, else
// X11, unless the platform setting PENTAGON_FRACTAL_BACKEND names one (as GDK_BACKEND,
// QT_QPA_PLATFORM and SDL_VIDEODRIVER do for their toolkits).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/backend.h"

namespace platform {

enum class WindowSystem { kWayland, kX11 };

// The platform setting's name, and the window system its value forces: "wayland" or "x11"
// (in any case), nullopt when it is unset or empty. Throws EBackendError for another value.
inline constexpr char kBackendSetting[] = "PENTAGON_FRACTAL_BACKEND";
std::optional<WindowSystem> ForcedWindowSystem(const char* setting);

using BackendFactory = std::function<std::unique_ptr<Backend>()>;

// The backend of the forced window system, or else Wayland's, or else X11's when Wayland's
// throws EBackendError. When neither can be made the message names both reasons: "no Wayland
// compositor (...) and no X display (...)".
std::unique_ptr<Backend> ChooseBackend(std::optional<WindowSystem> forced,
                                       const BackendFactory& wayland, const BackendFactory& x11);

}  // namespace platform
