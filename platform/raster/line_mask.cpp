#include "platform/raster/line_mask.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/line_raster.h"

namespace platform {

void LineMask::Reset(const Rect& area) {
  area_ = area;
  width_ = std::max(area.Width(), 0);
  height_ = std::max(area.Height(), 0);
  // Rows padded to 32 bits, as the X server keeps bitmaps.
  stride_ = static_cast<std::size_t>(width_ + 31) / 32 * 4;
  bits_.assign(stride_ * static_cast<std::size_t>(height_), 0);
  dirty_ = {width_, height_, 0, 0};
}

namespace {

// Sets the pixels it is called with in a mask, each with one read and write of its byte: the
// figure's lines are mostly one or two pixels long, too short for keeping a byte in a register
// to pay. Mask, stride and corner are copies: a store to the mask could alias the mask's
// members, which would then be read again for every pixel.
class MaskPlotter {
 public:
  // Pixel p is bit (p.x - corner.x) % 8 of byte (p.x - corner.x) / 8 of row p.y - corner.y.
  MaskPlotter(std::uint8_t* mask, std::size_t stride, Point corner)
      : mask_(mask), stride_(stride), corner_(corner) {}
  MaskPlotter(const MaskPlotter&) = delete;
  MaskPlotter& operator=(const MaskPlotter&) = delete;
  void operator()(Point p) {
    const auto x = static_cast<std::uint32_t>(p.x - corner_.x);
    const auto y = static_cast<std::uint32_t>(p.y - corner_.y);
    mask_[y * stride_ + x / 8] |= static_cast<std::uint8_t>(1U << (x % 8));
  }

 private:
  std::uint8_t* const mask_;
  const std::size_t stride_;
  const Point corner_;
};

// Out of the way of the lines inside the clip, which then need fewer registers.
[[gnu::noinline]] void AddClipped(Point from, Point to, const Rect& clip, std::uint8_t* mask,
                                  std::size_t stride) {
  ForEachLinePixelIn(from, to, clip, MaskPlotter(mask, stride, {clip.left, clip.top}));
}

}  // namespace

void LineMask::Add(std::span<const LineSegment> lines) {
  if (area_.IsEmpty()) return;
  // Copies: a store to the mask could alias the members.
  const Rect clip = area_;
  const Point corner{clip.left, clip.top};
  std::uint8_t* const mask = bits_.data();
  const std::size_t stride = stride_;
  // The box of the end points of all lines holds every pixel of them.
  Rect box{clip.right, clip.bottom, clip.left - 1, clip.top - 1};
  for (const LineSegment& line : lines) {
    const std::int32_t left = std::min(line.from.x, line.to.x);
    const std::int32_t top = std::min(line.from.y, line.to.y);
    const std::int32_t last_x = std::max(line.from.x, line.to.x);
    const std::int32_t last_y = std::max(line.from.y, line.to.y);
    box = {std::min(box.left, left), std::min(box.top, top), std::max(box.right, last_x),
           std::max(box.bottom, last_y)};
    // Without a branch for each side: most lines are inside.
    if ((left >= clip.left) & (top >= clip.top) & (last_x < clip.right) & (last_y < clip.bottom)) {
      ForEachLinePixel(line.from, line.to, MaskPlotter(mask, stride, corner));
    } else {
      AddClipped(line.from, line.to, clip, mask, stride);
    }
  }
  // Cut to the clip, the box may take in more than the pixels set, which only grows what is
  // sent and never draws more: unset bits leave the window alone.
  box = {std::max(box.left, clip.left) - corner.x, std::max(box.top, clip.top) - corner.y,
         std::min(box.right, clip.right - 1) + 1 - corner.x,
         std::min(box.bottom, clip.bottom - 1) + 1 - corner.y};
  if (box.IsEmpty()) return;
  dirty_ = {std::min(dirty_.left, box.left), std::min(dirty_.top, box.top),
            std::max(dirty_.right, box.right), std::max(dirty_.bottom, box.bottom)};
}

void LineMask::Clear() {
  if (!dirty_.IsEmpty()) {
    std::memset(bits_.data() + static_cast<std::size_t>(dirty_.top) * stride_, 0,
                static_cast<std::size_t>(dirty_.Height()) * stride_);
  }
  dirty_ = {width_, height_, 0, 0};
}

}  // namespace platform
