// A copy of the pixels a line mask (line_mask.h) sets, to tell whether a later mask sets
// exactly the same ones. The program draws one fixed figure on every press, so batch after
// batch gathers the same mask, and what was done for the one before may be done again, or
// left out, instead of being worked out anew.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/raster/line_mask.h"

namespace platform {

class MaskCopy {
 public:
  // Whether `mask`, whose set pixels all lie in `bounds` (LineMask::Bounds), has the extent
  // and sets the pixels of the mask kept. False while none is kept.
  bool Matches(const LineMask& mask, const Rect& bounds) const;
  // Keeps the pixels of `mask`, set in `bounds` only.
  void Keep(const LineMask& mask, const Rect& bounds);
  // Keeps none, and frees what was kept.
  void Forget();

  Size Extent() const { return extent_; }
  const Rect& Bounds() const { return bounds_; }

 private:
  bool kept_ = false;
  Size extent_;
  Rect bounds_;
  std::vector<std::uint32_t> words_;  // the rows from bounds_.top to bounds_.bottom
};

}  // namespace platform
