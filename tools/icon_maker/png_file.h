// Encodes an RGBA image as a PNG file through libpng: the large image of the icon, and the
// icon theme's files.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/icon_maker/icon_picture.h"

namespace icon_maker {

// The PNG file's bytes (8-bit RGBA, deflate-compressed). Throws std::runtime_error if libpng
// refuses the image.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

}  // namespace icon_maker
