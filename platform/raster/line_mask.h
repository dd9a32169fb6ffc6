// A one-bit mask of a rectangle that lines are rasterized into: the X11 backend gathers a
// batch of lines in one and sends its set bits to the server as a stipple (x11/line_batch.h),
// the Wayland backend sets them in the window's image (wayland/image_lines.h).
//
// The pixels are the rasterizer's (line_raster.h), each line's clipped to the rectangle once
// (ForEachLinePixelIn). A short line inside the rectangle is set a row at a time from its
// pattern (short_line_patterns.h), which the rasterizer worked out at compile time. The box
// around the pixels set, the part of the mask to send, is found from the bits once per batch
// rather than kept up for each line.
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
  // The smallest box holding every pixel set, in mask coordinates: pixel (x, y) of the mask
  // is pixel (area.left + x, area.top + y) of the lines. Empty when none is set. It looks at
  // every row, unless no line was added since the mask was last cleared.
  Rect Bounds() const;
  // Boxes that together hold every pixel set, in mask coordinates, from the top down: in each
  // band of kCoverRows rows, one box for each run of columns that have a pixel set in the
  // band, where runs less than kCoverGap columns apart count as one. Every pixel outside them
  // is unset, so that a fill through the mask can leave out what they leave out. Replaces
  // what `boxes` held.
  static constexpr std::int32_t kCoverRows = 8;
  static constexpr std::int32_t kCoverGap = 8;
  void Cover(std::vector<Rect>& boxes) const;
  // Row y of the mask, in 32-bit words: pixel x is bit x % 32 of word x / 32. The bits past
  // the last pixel of a row are 0.
  const std::uint32_t* Row(std::int32_t y) const {
    return words_.data() + static_cast<std::size_t>(y) * row_words_;
  }
  // The words of one row.
  std::size_t RowWords() const { return row_words_; }

 private:
  Rect area_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t row_words_ = 0;
  // The rows, and one word more: each row of a short line is or-ed into two words, the second
  // one past the row's end when the first is its last word (with nothing set in it).
  std::vector<std::uint32_t> words_;
  bool drawn_ = false;  // whether a line was added since the mask was last cleared
};

}  // namespace platform
