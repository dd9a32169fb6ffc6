// Encodes an RGBA image as a PNG file, for the large image of the icon.
//
// The image data is a zlib stream of stored (uncompressed) deflate blocks: a valid PNG that
// every decoder reads, written without a compression library.
#pragma once

#include <cstdint>
#include <vector>

#include "icon_picture.h"

namespace icon_maker {

std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

}  // namespace icon_maker
