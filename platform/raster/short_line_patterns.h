// The pixels of every short line, worked out at compile time by the rasterizer itself
// (ForEachLinePixel), so that a line of a few pixels can be set in a mask a row at a time
// instead of a pixel at a time. Most of the figure's lines are one to six pixels long.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/raster/line_raster.h"

namespace platform::raster_detail {

// A line is short when neither coordinate of its end point is more than this from its start.
inline constexpr std::int32_t kShortReach = 7;
inline constexpr std::size_t kShortSpan = 2 * kShortReach + 1;  // the deltas of one coordinate

// The pixels of a short line in the box of its end points, whose corner is their least x and
// least y: bit c of row r is the pixel at (corner.x + c, corner.y + r).
struct ShortLinePattern {
  std::array<std::uint8_t, kShortReach + 1> rows{};
};

using ShortLinePatterns = std::array<ShortLinePattern, kShortSpan * kShortSpan>;

// The pattern of the line from (0, 0) to (dx, dy), for |dx|, |dy| <= kShortReach.
constexpr std::size_t ShortLineIndex(std::int32_t dx, std::int32_t dy) {
  return static_cast<std::size_t>(dy + kShortReach) * kShortSpan +
         static_cast<std::size_t>(dx + kShortReach);
}

consteval ShortLinePatterns MakeShortLinePatterns() {
  ShortLinePatterns patterns{};
  for (std::int32_t dy = -kShortReach; dy <= kShortReach; ++dy) {
    for (std::int32_t dx = -kShortReach; dx <= kShortReach; ++dx) {
      ShortLinePattern& pattern = patterns[ShortLineIndex(dx, dy)];
      const Point corner{dx < 0 ? dx : 0, dy < 0 ? dy : 0};
      ForEachLinePixel(Point{0, 0}, Point{dx, dy}, [&pattern, corner](Point p) {
        pattern.rows[static_cast<std::size_t>(p.y - corner.y)] |=
            static_cast<std::uint8_t>(1U << (p.x - corner.x));
      });
    }
  }
  return patterns;
}

inline constexpr ShortLinePatterns kShortLinePatterns = MakeShortLinePatterns();

}  // namespace platform::raster_detail
