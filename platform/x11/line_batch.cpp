#include "platform/x11/line_batch.h"

#include <cstdint>
#include <vector>

#include "platform/x11/bitmap.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/xlib_library.h"

namespace platform::x11 {

LineBatch::LineBatch(X11Display& display, const PixelFormat& format)
    : xlib_(display.Library()), display_(display.Connection()), format_(format), repeat_(display) {}

LineBatch::~LineBatch() {
  if (fill_gc_ != nullptr) xlib_.XFreeGC(display_, fill_gc_);
  if (stipple_gc_ != nullptr) xlib_.XFreeGC(display_, stipple_gc_);
  if (stipple_ != None) xlib_.XFreePixmap(display_, stipple_);
}

void LineBatch::Begin(const DrawTarget& target, Size window_size) {
  Flush();
  target_ = target;
  holding_ = true;
  const Point origin = target.origin;
  mask_.Reset(target.clip.Intersect(
      {-origin.x, -origin.y, window_size.width - origin.x, window_size.height - origin.y}));
  pixel_ = format_.PixelOf(target.color);
}

void LineBatch::Flush() {
  if (!holding_) return;
  const Rect dirty = mask_.Bounds();
  if (dirty.IsEmpty()) {
    mask_.Clear();
    return;
  }
  PrepareServerSide();
  const Rect& clip = mask_.Area();
  const Point stipple_origin{target_.origin.x + clip.left, target_.origin.y + clip.top};
  const auto window = static_cast<Window>(target_.form);
  if (repeat_.Repeats(mask_, dirty) && repeat_.Draw(window, stipple_origin, pixel_)) {
    mask_.Clear();
    return;
  }
  // The mask's rows are 32-bit words in the machine's byte order, pixel x in bit x % 32 of
  // word x / 32: an image of 32-bit units with the bit order LSBFirst. Xlib converts if the
  // server wants it otherwise.
  XImage image;
  if (DescribeBits(xlib_, image, {mask_.Extent().width, dirty.Height()},
                   reinterpret_cast<const std::uint8_t*>(mask_.Row(dirty.top)),
                   mask_.RowWords() * sizeof(std::uint32_t), 32)) {
    PutBits(xlib_, display_, stipple_, stipple_gc_, image, {0, dirty.top});
    repeat_.Remember(mask_, dirty, stipple_);
    xlib_.XSetForeground(display_, fill_gc_, pixel_);
    xlib_.XSetTSOrigin(display_, fill_gc_, stipple_origin.x, stipple_origin.y);
    // Only the boxes that hold pixels: the server's stippled fill takes time for every pixel
    // it covers, set in the mask or not.
    std::vector<Rect> boxes;
    mask_.Cover(boxes);
    std::vector<XRectangle> rectangles;
    rectangles.reserve(boxes.size());
    for (const Rect& box : boxes) {
      rectangles.push_back({static_cast<short>(stipple_origin.x + box.left),
                            static_cast<short>(stipple_origin.y + box.top),
                            static_cast<unsigned short>(box.Width()),
                            static_cast<unsigned short>(box.Height())});
    }
    xlib_.XFillRectangles(display_, window, fill_gc_, rectangles.data(),
                          static_cast<int>(rectangles.size()));
  }
  mask_.Clear();
}

void LineBatch::Finish() {
  Flush();
  holding_ = false;
}

void LineBatch::Discard(Window window) {
  repeat_.Discard(window);
  if (!holding_ || target_.form != window) return;
  mask_.Clear();
  holding_ = false;
}

// Made on the root window, whose screen and depth the forms share: a form that another client
// destroys leaves them standing, so that no request of ours names a pixmap that was never made.
void LineBatch::PrepareServerSide() {
  const Size size = mask_.Extent();
  if (stipple_ == None || stipple_size_ != size) {
    if (stipple_ != None) xlib_.XFreePixmap(display_, stipple_);
    stipple_ = CreateBitmap(xlib_, display_, DefaultRootWindow(display_), size);
    stipple_size_ = size;
    if (fill_gc_ != nullptr) xlib_.XSetStipple(display_, fill_gc_, stipple_);
  }
  if (stipple_gc_ == nullptr) {
    XGCValues values{};
    values.foreground = 1;
    values.background = 0;
    stipple_gc_ = xlib_.XCreateGC(display_, stipple_, GCForeground | GCBackground, &values);
  }
  if (fill_gc_ == nullptr) {
    XGCValues values{};
    values.fill_style = FillStippled;
    values.stipple = stipple_;
    fill_gc_ =
        xlib_.XCreateGC(display_, DefaultRootWindow(display_), GCFillStyle | GCStipple, &values);
  }
}

}  // namespace platform::x11
