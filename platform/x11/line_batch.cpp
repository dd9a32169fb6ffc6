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

// Sets the pixels it is called with in a mask. The byte of the last pixel is kept in a register
// until a pixel falls into another byte, so that neighbouring pixels do not wait for each
// other's store to the same byte; it is stored at the latest when the plotter goes away. Mask,
// stride and corner are copies: a store to the mask could alias the batch's members, which
// would then be read again for every pixel.
class MaskPlotter {
 public:
  // Pixel p is bit (p.x - corner.x) % 8 of byte (p.x - corner.x) / 8 of row p.y - corner.y.
  MaskPlotter(std::uint8_t* mask, std::size_t stride, Point corner)
      : mask_(mask), stride_(stride), corner_(corner) {}
  MaskPlotter(const MaskPlotter&) = delete;
  MaskPlotter& operator=(const MaskPlotter&) = delete;
  ~MaskPlotter() {
    if (byte_ != nullptr) *byte_ |= static_cast<std::uint8_t>(bits_);
  }
  void operator()(Point p) {
    const auto x = static_cast<std::uint32_t>(p.x - corner_.x);
    const auto y = static_cast<std::uint32_t>(p.y - corner_.y);
    std::uint8_t* const here = mask_ + y * stride_ + x / 8;
    if (here != byte_) {
      if (byte_ != nullptr) *byte_ |= static_cast<std::uint8_t>(bits_);
      byte_ = here;
      bits_ = 0;
    }
    bits_ |= 1U << (x % 8);
  }

 private:
  std::uint8_t* const mask_;
  const std::size_t stride_;
  const Point corner_;
  std::uint8_t* byte_ = nullptr;
  unsigned bits_ = 0;
};

// Out of the way of the lines inside the clip, which then need fewer registers.
[[gnu::noinline]] void AddClipped(Point from, Point to, const Rect& clip, std::uint8_t* mask,
                                  std::size_t stride) {
  ForEachLinePixelIn(from, to, clip, MaskPlotter(mask, stride, {clip.left, clip.top}));
}

}  // namespace

void LineBatch::Add(std::span<const LineSegment> lines) {
  // The box of all end points holds every pixel of the lines. Cut to the clip, it only grows
  // the fill beyond what was set, never draws more, as unset bits leave the window alone.
  std::int32_t left = clip_.right;
  std::int32_t top = clip_.bottom;
  std::int32_t last_x = clip_.left - 1;
  std::int32_t last_y = clip_.top - 1;
  for (const LineSegment& line : lines) {
    left = std::min({left, line.from.x, line.to.x});
    top = std::min({top, line.from.y, line.to.y});
    last_x = std::max({last_x, line.from.x, line.to.x});
    last_y = std::max({last_y, line.from.y, line.to.y});
  }
  const Point corner{clip_.left, clip_.top};
  const Rect box{std::max(left, clip_.left) - corner.x, std::max(top, clip_.top) - corner.y,
                 std::min(last_x, clip_.right - 1) + 1 - corner.x,
                 std::min(last_y, clip_.bottom - 1) + 1 - corner.y};
  if (box.IsEmpty()) return;  // no line reaches into the clip
  dirty_ = {std::min(dirty_.left, box.left), std::min(dirty_.top, box.top),
            std::max(dirty_.right, box.right), std::max(dirty_.bottom, box.bottom)};
  const Rect clip = clip_;  // copies: a store to the mask could alias the members
  std::uint8_t* const mask = mask_.data();
  const std::size_t stride = stride_;
  for (const LineSegment& line : lines) {
    const bool inside = std::min(line.from.x, line.to.x) >= clip.left &&
                        std::min(line.from.y, line.to.y) >= clip.top &&
                        std::max(line.from.x, line.to.x) < clip.right &&
                        std::max(line.from.y, line.to.y) < clip.bottom;
    if (inside) {
      ForEachLinePixel(line.from, line.to, MaskPlotter(mask, stride, corner));
    } else {
      AddClipped(line.from, line.to, clip, mask, stride);
    }
  }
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
