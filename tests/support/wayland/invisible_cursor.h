// A cursor theme whose pointer images are wholly transparent, for a client under test: a
// compositor that draws the pointer into the output (as headless sway does) then shows the
// client's own pixels under it, so that screenshots can be compared with pictures taken
// without a pointer.
#pragma once

#include <string>
#include <vector>

namespace wayland_tests {

// Writes the theme into `directory`; returns what the client's environment changes to use it
// (XCURSOR_PATH, XCURSOR_THEME, XCURSOR_SIZE).
std::vector<std::string> InvisibleCursorTheme(const std::string& directory);

}  // namespace wayland_tests
