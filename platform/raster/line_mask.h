// A one-bit mask of a rectangle that lines are rasterized into: the X11 backend gathers a
// batch of lines in one and sends its set bits to the server as a stipple (x11/line_batch.h).
//
// The pixels are the rasterizer's (line_raster.h), each line's clipped to the rectangle once
// (ForEachLinePixelIn). The mask also keeps a box around the pixels set since it was last
// cleared, widened once per run of lines, so that only that part needs to be sent and cleared
// again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class LineMask {
 public:
  // Makes the mask cover `area`, with no pixel set. Only the pixels of lines that lie inside
  // it are kept.
  void Reset(const Rect& area);
  // Sets the pixels of the lines (end points left out) that lie inside the area.
  void Add(std::span<const LineSegment> lines);
  // Unsets every pixel; the area stays.
  void Clear();

  const Rect& Area() const { return area_; }
  // The mask's size: the area's, a negative width or height taken as 0.
  Size Extent() const { return {width_, height_}; }
  // A box holding every pixel set, in mask coordinates: pixel (x, y) of the mask is pixel
  // (area.left + x, area.top + y) of the lines. Empty when none is set.
  const Rect& Dirty() const { return dirty_; }
  // Row y of the mask: pixel x is bit x % 8 of byte x / 8. Rows are padded to 32 bits.
  const std::uint8_t* Row(std::int32_t y) const {
    return bits_.data() + static_cast<std::size_t>(y) * stride_;
  }
  // The distance in bytes from one row to the next.
  std::size_t Stride() const { return stride_; }

 private:
  Rect area_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> bits_;
  Rect dirty_;
};

}  // namespace platform
