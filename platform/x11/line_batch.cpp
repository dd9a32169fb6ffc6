#include "platform/x11/line_batch.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

#include "platform/raster/line_raster.h"
#include "platform/x11/bitmap.h"

namespace platform::x11 {

LineBatch::~LineBatch() {
  if (fill_gc_ != nullptr) XFreeGC(display_, fill_gc_);
  if (stipple_gc_ != nullptr) XFreeGC(display_, stipple_gc_);
  if (stipple_ != None) XFreePixmap(display_, stipple_);
}

void LineBatch::Begin(const DrawTarget& target, Size window_size) {
  Flush();
  target_ = target;
  holding_ = true;
  const Point origin = target.origin;
  clip_ = target.clip.Intersect(
      {-origin.x, -origin.y, window_size.width - origin.x, window_size.height - origin.y});
  pixel_ = format_.PixelOf(target.color);
  width_ = std::max(clip_.Width(), 0);
  height_ = std::max(clip_.Height(), 0);
  // Rows padded to 32 bits, as the server keeps bitmaps.
  stride_ = static_cast<std::size_t>(width_ + 31) / 32 * 4;
  mask_.assign(stride_ * static_cast<std::size_t>(height_), 0);
  dirty_ = {width_, height_, 0, 0};
}

namespace {

// Sets the pixels it is called with in a mask, each with one read and write of its byte: the
// figure's lines are mostly one or two pixels long, too short for keeping a byte in a register
// to pay. Mask, stride and corner are copies: a store to the mask could alias the batch's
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

void LineBatch::Add(std::span<const LineSegment> lines) {
  if (clip_.IsEmpty()) return;
  // Copies: a store to the mask could alias the members.
  const Rect clip = clip_;
  const Point corner{clip.left, clip.top};
  std::uint8_t* const mask = mask_.data();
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
  // Cut to the clip, the box may take in more than the pixels set, which only grows the fill
  // and never draws more: unset bits leave the window alone.
  box = {std::max(box.left, clip.left) - corner.x, std::max(box.top, clip.top) - corner.y,
         std::min(box.right, clip.right - 1) + 1 - corner.x,
         std::min(box.bottom, clip.bottom - 1) + 1 - corner.y};
  if (box.IsEmpty()) return;
  dirty_ = {std::min(dirty_.left, box.left), std::min(dirty_.top, box.top),
            std::max(dirty_.right, box.right), std::max(dirty_.bottom, box.bottom)};
}

void LineBatch::Flush() {
  if (!holding_ || dirty_.IsEmpty()) return;
  PrepareServerSide();
  // With both orders LSBFirst and 32-bit units, pixel x is bit x % 8 of byte x / 8, which is
  // how the mask is laid out; Xlib converts if the server wants it otherwise.
  XImage image;
  const std::uint8_t* rows = mask_.data() + static_cast<std::size_t>(dirty_.top) * stride_;
  if (DescribeBits(image, {width_, dirty_.Height()}, rows, stride_, 32)) {
    PutBits(display_, stipple_, stipple_gc_, image, {0, dirty_.top});
    const Point stipple_origin{target_.origin.x + clip_.left, target_.origin.y + clip_.top};
    XSetForeground(display_, fill_gc_, pixel_);
    XSetTSOrigin(display_, fill_gc_, stipple_origin.x, stipple_origin.y);
    XFillRectangle(display_, static_cast<Window>(target_.form), fill_gc_,
                   stipple_origin.x + dirty_.left, stipple_origin.y + dirty_.top,
                   static_cast<unsigned>(dirty_.Width()), static_cast<unsigned>(dirty_.Height()));
  }
  ClearMask();
}

void LineBatch::Finish() {
  Flush();
  holding_ = false;
}

void LineBatch::Discard(Window window) {
  if (!holding_ || target_.form != window) return;
  ClearMask();
  holding_ = false;
}

void LineBatch::PrepareServerSide() {
  if (stipple_ == None || stipple_size_ != Size{width_, height_}) {
    if (stipple_ != None) XFreePixmap(display_, stipple_);
    stipple_ = CreateBitmap(display_, static_cast<Window>(target_.form), {width_, height_});
    stipple_size_ = {width_, height_};
    if (fill_gc_ != nullptr) XSetStipple(display_, fill_gc_, stipple_);
  }
  if (stipple_gc_ == nullptr) {
    XGCValues values{};
    values.foreground = 1;
    values.background = 0;
    stipple_gc_ = XCreateGC(display_, stipple_, GCForeground | GCBackground, &values);
  }
  if (fill_gc_ == nullptr) {
    XGCValues values{};
    values.fill_style = FillStippled;
    values.stipple = stipple_;
    fill_gc_ =
        XCreateGC(display_, static_cast<Window>(target_.form), GCFillStyle | GCStipple, &values);
  }
}

void LineBatch::ClearMask() {
  if (!dirty_.IsEmpty()) {
    std::memset(mask_.data() + static_cast<std::size_t>(dirty_.top) * stride_, 0,
                static_cast<std::size_t>(dirty_.Height()) * stride_);
  }
  dirty_ = {width_, height_, 0, 0};
}

}  // namespace platform::x11
