// A caption rendered into pixels: the coverage of its glyphs, 0 to 255 per pixel, what a
// painter blends the text colour in with (caption_font.h renders it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace platform::text {

struct CaptionPixels {
  // The pixels' rectangle, relative to the pen's start on the baseline (y grows downwards).
  Rect box;
  std::vector<std::uint8_t> coverage;  // box.Width() per row, rows top to bottom
  std::int32_t advance = 0;            // how far the pen moves along the baseline
  std::int32_t ascent = 0;             // of the first font, above and below the baseline
  std::int32_t descent = 0;

  std::uint8_t CoverageAt(Point p) const {
    return coverage[static_cast<std::size_t>(p.y - box.top) * box.Width() + (p.x - box.left)];
  }
};

}  // namespace platform::text
