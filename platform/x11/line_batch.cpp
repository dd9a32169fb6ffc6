#include "platform/x11/line_batch.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/line_raster.h"

namespace platform::x11 {

LineBatch::~LineBatch() {
  if (fill_gc_ != nullptr) XFreeGC(display_, fill_gc_);
  if (stipple_gc_ != nullptr) XFreeGC(display_, stipple_gc_);
  if (stipple_ != None) XFreePixmap(display_, stipple_);
}

void LineBatch::AddLine(Window window, Size window_size, Point origin, const Rect& clip, Rgb color,
                        Point from, Point to) {
  const Target target{
      .window = window, .window_size = window_size, .origin = origin, .clip = clip, .color = color};
  if (target_ != target) Begin(target);
  const Point start{from.x - clip_.left, from.y - clip_.top};
  const Point end{to.x - clip_.left, to.y - clip_.top};
  // The box of the end points holds every pixel of the line. Clipped to the mask it only grows
  // the fill, never draws more, as unset bits leave the window alone.
  const Rect line_box{std::min(start.x, end.x), std::min(start.y, end.y),
                      std::max(start.x, end.x) + 1, std::max(start.y, end.y) + 1};
  const Rect box = line_box.Intersect({0, 0, width_, height_});
  if (box.IsEmpty()) return;
  dirty_ = {std::min(dirty_.left, box.left), std::min(dirty_.top, box.top),
            std::max(dirty_.right, box.right), std::max(dirty_.bottom, box.bottom)};
  if (box == line_box) {
    ForEachLinePixel(start, end, [this](Point p) { Plot(p); });
  } else {
    ForEachLinePixel(start, end, [this](Point p) {
      if (p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_) Plot(p);
    });
  }
}

void LineBatch::Begin(const Target& target) {
  Flush();
  target_ = target;
  const Point origin = target.origin;
  clip_ = target.clip.Intersect({-origin.x, -origin.y, target.window_size.width - origin.x,
                                 target.window_size.height - origin.y});
  pixel_ = format_.PixelOf(target.color);
  width_ = std::max(clip_.Width(), 0);
  height_ = std::max(clip_.Height(), 0);
  stride_ = (width_ + 31) / 32 * 4;  // rows padded to 32 bits, as the server keeps bitmaps
  mask_.assign(static_cast<std::size_t>(stride_) * height_, 0);
  dirty_ = {width_, height_, 0, 0};
}

void LineBatch::Flush() {
  if (!target_ || dirty_.IsEmpty()) return;
  PrepareServerSide();
  // With both orders LSBFirst and 32-bit units, pixel x is bit x % 8 of byte x / 8, which is
  // how the mask is laid out; Xlib converts if the server wants it otherwise.
  XImage image{};
  image.width = width_;
  image.height = dirty_.Height();
  image.format = XYBitmap;
  image.data =
      reinterpret_cast<char*>(mask_.data() + static_cast<std::size_t>(dirty_.top) * stride_);
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = 1;
  image.bytes_per_line = stride_;
  image.bits_per_pixel = 1;
  if (XInitImage(&image) != 0) {
    XPutImage(display_, stipple_, stipple_gc_, &image, 0, 0, 0, dirty_.top,
              static_cast<unsigned>(width_), static_cast<unsigned>(dirty_.Height()));
    const Point stipple_origin{target_->origin.x + clip_.left, target_->origin.y + clip_.top};
    XSetForeground(display_, fill_gc_, pixel_);
    XSetTSOrigin(display_, fill_gc_, stipple_origin.x, stipple_origin.y);
    XFillRectangle(display_, target_->window, fill_gc_, stipple_origin.x + dirty_.left,
                   stipple_origin.y + dirty_.top, static_cast<unsigned>(dirty_.Width()),
                   static_cast<unsigned>(dirty_.Height()));
  }
  ClearMask();
}

void LineBatch::Discard(Window window) {
  if (!target_ || target_->window != window) return;
  ClearMask();
  target_.reset();
}

void LineBatch::PrepareServerSide() {
  if (stipple_ == None || stipple_size_ != Size{width_, height_}) {
    if (stipple_ != None) XFreePixmap(display_, stipple_);
    stipple_ = XCreatePixmap(display_, target_->window, static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_), 1);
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
    fill_gc_ = XCreateGC(display_, target_->window, GCFillStyle | GCStipple, &values);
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
