// A picture read back from a window system for the tests: its size and its pixels, row by row.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/geometry.h"

namespace test_support {

struct Image {
  platform::Size size;
  std::vector<platform::Rgb> pixels;  // rows top to bottom

  platform::Rgb At(platform::Point p) const {
    return pixels[static_cast<std::size_t>(p.y) * size.width + p.x];
  }
};

}  // namespace test_support
