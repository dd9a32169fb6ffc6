// Sets the pixels of a row of a line mask (raster/line_mask.h) in a row of the window's
// image, as the image does with each batch of lines.
#pragma once

#include <cstdint>

namespace platform::wayland {

// Sets pixel x of `row` to `pixel` for every bit x set in `words`, a mask row `width` pixels
// wide (bit x % 32 of word x / 32); the other pixels stay as they are. `row` holds at least
// `width` pixels.
void SetMaskRow(const std::uint32_t* words, std::int32_t width, std::uint32_t* row,
                std::uint32_t pixel);

}  // namespace platform::wayland
