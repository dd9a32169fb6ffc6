/*
 * Turns the platform setting into a forced window system and makes the backend through the
 * factories it is given. A factory is called only when its turn comes, so X11 is not tried once
 * Wayland has succeeded.
 */
#include "platform/linux/backend_choice.h"

#include <string>
#include <string_view>

#include "platform/ascii_case.h"

namespace platform {
namespace {

// "no Wayland compositor: WAYLAND_DISPLAY is not set..." -> "WAYLAND_DISPLAY is not set...".
std::string Reason(std::string_view message, std::string_view prefix) {
  if (message.starts_with(prefix)) message.remove_prefix(prefix.size());
  return std::string(message);
}

}  // namespace

std::optional<WindowSystem> ForcedWindowSystem(const char* setting) {
  if (setting == nullptr || *setting == '\0') return std::nullopt;
  if (EqualIgnoringAsciiCase(setting, "wayland")) return WindowSystem::kWayland;
  if (EqualIgnoringAsciiCase(setting, "x11")) return WindowSystem::kX11;
  throw EBackendError(std::string(kBackendSetting) + " is \"" + setting +
                      "\": it must be wayland or x11");
}

std::unique_ptr<Backend> ChooseBackend(std::optional<WindowSystem> forced,
                                       const BackendFactory& wayland, const BackendFactory& x11) {
  // A forced window system has no fallback: its factory's exception goes straight to the caller.
  if (forced == WindowSystem::kWayland) return wayland();
  if (forced == WindowSystem::kX11) return x11();
  std::string no_wayland;
  try {
    return wayland();
  } catch (const EBackendError& error) {
    // Copied, because the text must outlive this handler to appear in the joint message below.
    // Exceptions of other types are not caught and end the choice.
    no_wayland = Reason(error.what(), "no Wayland compositor: ");
  }
  try {
    return x11();
  } catch (const EBackendError& error) {
    throw EBackendError("no Wayland compositor (" + no_wayland + ") and no X display (" +
                        Reason(error.what(), "no X display: ") + ")");
  }
}

}  // namespace platform
