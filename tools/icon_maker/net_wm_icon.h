// Writes the application icon in the form the X11 backend hands to the window manager, so
// that the program sends it as it is, with nothing to decode at start-up: the contents of the
// _NET_WM_ICON property (EWMH), for each image its width, its height and its pixels as
// 0xAARRGGBB (straight alpha), rows top to bottom, every value 32 bits little-endian.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/icon_maker/icon_picture.h"

namespace icon_maker {

std::vector<std::uint8_t> WriteNetWmIcon(const std::vector<const RgbaImage*>& images);

}  // namespace icon_maker
