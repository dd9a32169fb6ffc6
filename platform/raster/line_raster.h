// Rasterizes one-pixel lines exactly as the Windows graphics interface (GDI) draws them
// with its default cosmetic pen, so that backends which plot pixels themselves match
// Windows pixel for pixel.
//
// The rule, measured against GDI's MoveToEx/LineTo:
// - The line walks its major axis (x when |dx| >= |dy|, else y) one pixel per step from the
//   start point, and leaves out the end point: max(|dx|, |dy|) pixels, none for a line of
//   zero length.
// - At each step the minor coordinate is the exact line position rounded to the nearest
//   pixel. When two pixels are equally near, the one with the smaller coordinate wins (the
//   upper one for a flat line, the left one for a steep line), whichever way the line runs.
//   Seen as Bresenham steps, a line whose minor coordinate grows takes its step only past
//   the half, a line whose minor coordinate shrinks already at the half.
// - A line's pixels do not depend on clipping: a clipped line shows exactly those of its
//   pixels that lie inside the clip, so callers rasterize the whole line and drop the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// Calls plot(Point) for each pixel of the line from `from` to `to`, in drawing order, end
// point left out. Takes time proportional to the line's length.
template <typename Plot>
void ForEachLinePixel(Point from, Point to, Plot&& plot) {
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t major_delta = x_major ? dx : dy;
  const std::int64_t minor_delta = x_major ? dy : dx;
  const std::int64_t length = major_delta < 0 ? -major_delta : major_delta;
  const std::int64_t rise = minor_delta < 0 ? -minor_delta : minor_delta;
  const std::int32_t major_step = major_delta < 0 ? -1 : 1;
  const std::int32_t minor_step = minor_delta < 0 ? -1 : 1;
  // A shrinking minor coordinate steps at an exact half already (see above).
  const std::int64_t bias = minor_delta < 0 ? 1 : 0;

  std::int32_t major = x_major ? from.x : from.y;
  std::int32_t minor = x_major ? from.y : from.x;
  // error = 2 * (exact minor offset - pixel offset - 1/2) * length: once it passes zero the
  // exact position is nearer to the next pixel.
  std::int64_t error = -length;
  for (std::int64_t i = 0; i < length; ++i) {
    plot(x_major ? Point{major, minor} : Point{minor, major});
    error += 2 * rise;
    if (error + bias > 0) {
      minor += minor_step;
      error -= 2 * length;
    }
    major += major_step;
  }
}

// Appends the pixels of the line from `from` to `to` to `out`, in drawing order, end point
// left out.
void RasterizeLine(Point from, Point to, std::vector<Point>& out);

}  // namespace platform
