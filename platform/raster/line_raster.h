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
//   pixels that lie inside the clip (ForEachLinePixelIn).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace platform {

namespace raster_detail {

// A line as a walk along its major axis: x when |dx| >= |dy|, else y.
struct LineWalk {
  bool x_major;
  std::int32_t major;  // of the start point
  std::int32_t minor;
  std::int32_t major_step;  // +1 or -1
  std::int32_t minor_step;
  std::int64_t length;  // |major delta|: the number of pixels
  std::int64_t rise;    // |minor delta|
  // A shrinking minor coordinate steps at an exact half already (see above).
  std::int64_t bias;
};

constexpr LineWalk WalkOf(Point from, Point to) {
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t major_delta = x_major ? dx : dy;
  const std::int64_t minor_delta = x_major ? dy : dx;
  return {.x_major = x_major,
          .major = x_major ? from.x : from.y,
          .minor = x_major ? from.y : from.x,
          .major_step = major_delta < 0 ? -1 : 1,
          .minor_step = minor_delta < 0 ? -1 : 1,
          .length = major_delta < 0 ? -major_delta : major_delta,
          .rise = minor_delta < 0 ? -minor_delta : minor_delta,
          .bias = minor_delta < 0 ? 1 : 0};
}

// Plots steps [begin, end) of the walk. Before step i the minor coordinate has moved
// m(i) = ceil((2 rise i - length + bias) / (2 length)) pixels, and
// error = 2 * (exact minor offset - pixel offset - 1/2) * length: once it passes zero the
// exact position is nearer to the next pixel. Both need begin * rise below 2^62.
// Inlined into each caller's loop, as the walks of the figure's short lines cost little more
// than a call.
template <bool kXMajor, typename Plot>
[[gnu::always_inline]] constexpr void WalkAlong(const LineWalk& walk, std::int64_t begin,
                                                std::int64_t end, Plot&& plot) {
  const std::int64_t moved =
      begin == 0 ? 0 : (2 * walk.rise * begin + walk.length + walk.bias - 1) / (2 * walk.length);
  std::int64_t error = -walk.length + 2 * walk.rise * begin - 2 * walk.length * moved;
  auto major = static_cast<std::int32_t>(walk.major + walk.major_step * begin);
  auto minor = static_cast<std::int32_t>(walk.minor + walk.minor_step * moved);
  // The bias folded in: error + bias > 0 is error > threshold.
  const std::int64_t threshold = -walk.bias;
  for (std::int64_t i = begin; i < end; ++i) {
    plot(kXMajor ? Point{major, minor} : Point{minor, major});
    error += 2 * walk.rise;
    if (error > threshold) {
      minor += walk.minor_step;
      error -= 2 * walk.length;
    }
    major += walk.major_step;
  }
}

template <typename Plot>
[[gnu::always_inline]] constexpr void Walk(const LineWalk& walk, std::int64_t begin,
                                           std::int64_t end, Plot&& plot) {
  if (begin >= end) return;
  if (walk.x_major) {
    WalkAlong<true>(walk, begin, end, plot);
  } else {
    WalkAlong<false>(walk, begin, end, plot);
  }
}

// The steps of the walk whose pixels lie inside [low, high) on the major axis.
constexpr void ClipMajor(const LineWalk& walk, std::int64_t low, std::int64_t high,
                         std::int64_t& begin, std::int64_t& end) {
  const std::int64_t first = walk.major_step > 0 ? low - walk.major : walk.major - high + 1;
  const std::int64_t last = walk.major_step > 0 ? high - walk.major : walk.major - low + 1;
  begin = first > begin ? first : begin;
  end = last < end ? last : end;
}

// The first step before which the minor coordinate has moved at least `moved` pixels; the
// walk's length if there is none.
constexpr std::int64_t FirstStepMoved(const LineWalk& walk, std::int64_t moved) {
  if (moved <= 0) return 0;
  if (moved > walk.rise) return walk.length;  // it moves rise pixels in all
  // m(i) >= moved exactly when 2 rise i > (2 moved - 1) length - bias.
  const std::int64_t step = ((2 * moved - 1) * walk.length - walk.bias) / (2 * walk.rise) + 1;
  return step < walk.length ? step : walk.length;
}

// The steps of the walk whose pixels lie inside [low, high) on the minor axis: the minor
// coordinate moves one way only, so they are one run.
constexpr void ClipMinor(const LineWalk& walk, std::int64_t low, std::int64_t high,
                         std::int64_t& begin, std::int64_t& end) {
  const std::int64_t least = walk.minor_step > 0 ? low - walk.minor : walk.minor - high + 1;
  const std::int64_t most = walk.minor_step > 0 ? high - walk.minor : walk.minor - low + 1;
  const std::int64_t first = FirstStepMoved(walk, least);
  const std::int64_t last = FirstStepMoved(walk, most);
  begin = first > begin ? first : begin;
  end = last < end ? last : end;
}

// Lines up to this long have their clipped run worked out in 64-bit arithmetic.
inline constexpr std::int64_t kLongestClippedDirectly = std::int64_t{1} << 30;

}  // namespace raster_detail

// Calls plot(Point) for each pixel of the line from `from` to `to`, in drawing order, end
// point left out. Takes time proportional to the line's length. Usable at compile time.
template <typename Plot>
constexpr void ForEachLinePixel(Point from, Point to, Plot&& plot) {
  // Lines of at most two pixels, most of a figure's, skip the walk. The second pixel of a
  // two-pixel line is half way along: on the major axis exactly, on the minor one the half
  // of -1, 0 or 1 rounded down, as a tie goes to the smaller coordinate.
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  if (static_cast<std::uint64_t>(dx + 2) <= 4 && static_cast<std::uint64_t>(dy + 2) <= 4) {
    if (dx == 0 && dy == 0) return;
    plot(from);
    if (dx == 2 || dx == -2 || dy == 2 || dy == -2) {
      plot(Point{from.x + static_cast<std::int32_t>(dx >> 1),
                 from.y + static_cast<std::int32_t>(dy >> 1)});
    }
    return;
  }
  const raster_detail::LineWalk walk = raster_detail::WalkOf(from, to);
  raster_detail::Walk(walk, 0, walk.length, plot);
}

// Calls plot(Point) for those pixels of the line from `from` to `to` that lie inside `clip`,
// in drawing order: exactly the pixels of ForEachLinePixel that `clip` contains. The clip is
// applied once for the line, not per pixel: the pixels inside it are one run of the walk,
// found before the first is plotted, so the time is proportional to what is drawn.
template <typename Plot>
void ForEachLinePixelIn(Point from, Point to, const Rect& clip, Plot&& plot) {
  using namespace raster_detail;
  const LineWalk walk = WalkOf(from, to);
  if (walk.length == 0 || clip.IsEmpty()) return;
  if (walk.length > kLongestClippedDirectly) {  // longer than any window is wide
    Walk(walk, 0, walk.length, [&clip, &plot](Point p) {
      if (clip.Contains(p)) plot(p);
    });
    return;
  }
  std::int64_t begin = 0;
  std::int64_t end = walk.length;
  ClipMajor(walk, walk.x_major ? clip.left : clip.top, walk.x_major ? clip.right : clip.bottom,
            begin, end);
  ClipMinor(walk, walk.x_major ? clip.top : clip.left, walk.x_major ? clip.bottom : clip.right,
            begin, end);
  Walk(walk, begin, end, plot);
}

// Appends the pixels of the line from `from` to `to` to `out`, in drawing order, end point
// left out.
void RasterizeLine(Point from, Point to, std::vector<Point>& out);

}  // namespace platform
