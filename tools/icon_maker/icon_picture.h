// The picture of the application icon: a regular pentagon standing on its base, with the
// smaller upside-down pentagon that its diagonals enclose, as in the figure the program draws.
#pragma once

#include <cstdint>
#include <vector>

namespace icon_maker {

// Straight (not premultiplied) RGBA, rows top to bottom.
struct RgbaImage {
  int size = 0;  // width and height
  std::vector<std::uint8_t> rgba;
};

// Draws the picture at `size` x `size` pixels, edges smoothed by 4 x 4 supersampling.
RgbaImage DrawPentagonPicture(int size);

}  // namespace icon_maker
