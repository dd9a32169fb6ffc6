/*
 * Compares and stores whole rows of mask words starting at bounds.top, so words_ can only be
 * compared once extent and bounds agree.
 */
#include "platform/raster/mask_copy.h"

#include <algorithm>
#include <cstddef>

namespace platform {

bool MaskCopy::Matches(const LineMask& mask, const Rect& bounds) const {
  if (!kept_ || mask.Extent() != extent_ || bounds != bounds_) return false;
  if (bounds.IsEmpty()) return true;
  // With the extent and bounds equal, words_ spans the same rows here.
  return std::equal(words_.begin(), words_.end(), mask.Row(bounds.top));
}

void MaskCopy::Keep(const LineMask& mask, const Rect& bounds) {
  kept_ = true;
  extent_ = mask.Extent();
  bounds_ = bounds;
  words_.clear();
  if (bounds.IsEmpty()) return;
  const std::uint32_t* first = mask.Row(bounds.top);
  words_.assign(first, first + mask.RowWords() * static_cast<std::size_t>(bounds.Height()));
}

void MaskCopy::Forget() {
  kept_ = false;
  words_ = {};
}

}  // namespace platform
