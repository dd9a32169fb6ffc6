#include "platform/raster/line_mask.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/raster/line_raster.h"
#include "platform/raster/short_line_patterns.h"

namespace platform {

void LineMask::Reset(const Rect& area) {
  area_ = area;
  width_ = std::max(area.Width(), 0);
  height_ = std::max(area.Height(), 0);
  row_words_ = static_cast<std::size_t>(width_ + 31) / 32;
  words_.assign(row_words_ * static_cast<std::size_t>(height_) + 1, 0);
  drawn_ = false;
}

namespace {

// Sets the pixels it is called with in a mask. The word of the last pixel is kept in a register
// until a pixel falls into another word, so that neighbouring pixels do not wait for each
// other's store to the same word; it is stored at the latest when the plotter goes away. Mask,
// row length and corner are copies: a store to the mask could alias the mask's members, which
// would then be read again for every pixel.
class MaskPlotter {
 public:
  // Pixel p is bit (p.x - corner.x) % 32 of word (p.x - corner.x) / 32 of row p.y - corner.y.
  MaskPlotter(std::uint32_t* mask, std::size_t row_words, Point corner)
      : mask_(mask), row_words_(row_words), corner_(corner) {}
  MaskPlotter(const MaskPlotter&) = delete;
  MaskPlotter& operator=(const MaskPlotter&) = delete;
  ~MaskPlotter() {
    if (word_ != nullptr) *word_ |= bits_;
  }
  void operator()(Point p) {
    const auto x = static_cast<std::uint32_t>(p.x - corner_.x);
    const auto y = static_cast<std::uint32_t>(p.y - corner_.y);
    std::uint32_t* const here = mask_ + y * row_words_ + x / 32;
    if (here != word_) {
      if (word_ != nullptr) *word_ |= bits_;
      word_ = here;
      bits_ = 0;
    }
    bits_ |= std::uint32_t{1} << (x % 32);
  }

 private:
  std::uint32_t* const mask_;
  const std::size_t row_words_;
  const Point corner_;
  std::uint32_t* word_ = nullptr;
  std::uint32_t bits_ = 0;
};

// Or-s `bits` into the word at `word` and the one after it, pixel x of the two in bit x.
[[gnu::always_inline]] inline void OrTwoWords(std::uint32_t* word, std::uint64_t bits) {
  if constexpr (std::endian::native == std::endian::little) {
    // Then the two words are one 64-bit word: one access instead of two.
    std::uint64_t both;
    std::memcpy(&both, word, sizeof both);
    both |= bits;
    std::memcpy(word, &both, sizeof both);
  } else {
    word[0] |= static_cast<std::uint32_t>(bits);
    word[1] |= static_cast<std::uint32_t>(bits >> 32);
  }
}

// What adding a line reads of the mask, copied: a store to the mask's words could alias the
// mask's members, which would then be read again for every line.
struct MaskView {
  std::uint32_t* words;
  std::size_t row_words;
  Rect area;
  std::uint32_t width;
  std::uint32_t height;
};

// Out of the way of the lines inside the area, which then need fewer registers.
[[gnu::noinline]] void AddClipped(const MaskView& mask, Point from, Point to) {
  const Rect& area = mask.area;
  // Nothing to work out for a line whose end points lie beyond one edge of the area.
  if ((from.x < area.left && to.x < area.left) || (from.y < area.top && to.y < area.top) ||
      (from.x >= area.right && to.x >= area.right) ||
      (from.y >= area.bottom && to.y >= area.bottom)) {
    return;
  }
  ForEachLinePixelIn(from, to, area,
                     MaskPlotter(mask.words, mask.row_words, {area.left, area.top}));
}

// Out of the way of the short lines, which then need fewer registers.
[[gnu::noinline]] void AddLong(const MaskView& mask, Point from, Point to) {
  ForEachLinePixel(from, to,
                   MaskPlotter(mask.words, mask.row_words, {mask.area.left, mask.area.top}));
}

[[gnu::always_inline]] inline void AddLine(const MaskView& mask, Point from, Point to) {
  // In mask coordinates, where a coordinate outside the area wraps around to at least its
  // width or height.
  const std::uint32_t from_x =
      static_cast<std::uint32_t>(from.x) - static_cast<std::uint32_t>(mask.area.left);
  const std::uint32_t from_y =
      static_cast<std::uint32_t>(from.y) - static_cast<std::uint32_t>(mask.area.top);
  const std::uint32_t to_x =
      static_cast<std::uint32_t>(to.x) - static_cast<std::uint32_t>(mask.area.left);
  const std::uint32_t to_y =
      static_cast<std::uint32_t>(to.y) - static_cast<std::uint32_t>(mask.area.top);
  // With both end points inside, so is their box, which holds every pixel of the line.
  if (((from_x < mask.width) & (to_x < mask.width) & (from_y < mask.height) &
       (to_y < mask.height)) == 0) {
    AddClipped(mask, from, to);
    return;
  }
  // Both less than the area's size.
  const auto dx = static_cast<std::int32_t>(to_x - from_x);
  const auto dy = static_cast<std::int32_t>(to_y - from_y);
  constexpr std::int32_t kReach = raster_detail::kShortReach;
  constexpr auto kSpan = static_cast<std::uint32_t>(2 * kReach);
  if (static_cast<std::uint32_t>(dx + kReach) > kSpan ||
      static_cast<std::uint32_t>(dy + kReach) > kSpan) {
    AddLong(mask, from, to);
    return;
  }
  // A short line: its pattern's rows or-ed into the rows of its box, each shifted to the box's
  // first bit within its word, the bits shifted out of that word going into the next.
  const std::uint32_t left = std::min(from_x, to_x);
  const std::uint32_t top = std::min(from_y, to_y);
  const auto& rows = raster_detail::kShortLinePatterns[raster_detail::ShortLineIndex(dx, dy)].rows;
  std::uint32_t* const word = mask.words + top * mask.row_words + left / 32;
  const unsigned shift = left % 32;
  const std::size_t count = static_cast<std::size_t>(dy < 0 ? -dy : dy) + 1;
  for (std::size_t r = 0; r < count; ++r) {
    OrTwoWords(word + r * mask.row_words, std::uint64_t{rows[r]} << shift);
  }
}

}  // namespace

void LineMask::Add(std::span<const LineSegment> lines) {
  if (lines.empty()) return;
  drawn_ = true;
  const MaskView mask{.words = words_.data(),
                      .row_words = row_words_,
                      .area = area_,
                      .width = static_cast<std::uint32_t>(width_),
                      .height = static_cast<std::uint32_t>(height_)};
  for (const LineSegment& line : lines) AddLine(mask, line.from, line.to);
}

Rect LineMask::Bounds() const {
  Rect bounds{width_, height_, 0, 0};
  if (!drawn_) return bounds;
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint32_t* const row = Row(y);
    const std::uint32_t* const end = row + row_words_;
    const std::uint32_t* first =
        std::find_if(row, end, [](std::uint32_t word) { return word != 0; });
    if (first == end) continue;
    const std::uint32_t* last = end - 1;
    while (*last == 0) --last;
    bounds.top = std::min(bounds.top, y);
    bounds.bottom = y + 1;
    bounds.left = std::min(bounds.left,
                           static_cast<std::int32_t>(first - row) * 32 + std::countr_zero(*first));
    bounds.right = std::max(
        bounds.right, static_cast<std::int32_t>(last - row) * 32 + 32 - std::countl_zero(*last));
  }
  return bounds;
}

void LineMask::Cover(std::vector<Rect>& boxes) const {
  boxes.clear();
  if (!drawn_) return;
  std::vector<std::uint32_t> band(row_words_);
  for (std::int32_t top = 0; top < height_; top += kCoverRows) {
    const std::int32_t bottom = std::min(top + kCoverRows, height_);
    std::fill(band.begin(), band.end(), 0U);
    for (std::int32_t y = top; y < bottom; ++y) {
      const std::uint32_t* const row = Row(y);
      for (std::size_t w = 0; w < row_words_; ++w) band[w] |= row[w];
    }
    // Runs of columns with a pixel set, joined across gaps narrower than kCoverGap.
    std::int32_t left = 0;
    std::int32_t right = -kCoverGap;  // of the run being gathered; none yet
    for (std::size_t w = 0; w < row_words_; ++w) {
      for (std::uint32_t bits = band[w]; bits != 0;) {
        const int first = std::countr_zero(bits);
        const int ones = std::countr_one(bits >> first);
        const auto x = static_cast<std::int32_t>(w * 32) + first;
        if (x - right >= kCoverGap) {
          if (right > left) boxes.push_back({left, top, right, bottom});
          left = x;
        }
        right = x + ones;
        bits = first + ones < 32 ? bits & (~std::uint32_t{0} << (first + ones)) : 0;
      }
    }
    if (right > left) boxes.push_back({left, top, right, bottom});
  }
}

void LineMask::Clear() {
  if (drawn_) std::fill(words_.begin(), words_.end(), 0U);
  drawn_ = false;
}

}  // namespace platform
