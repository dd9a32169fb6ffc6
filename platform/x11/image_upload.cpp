/*
 * Puts an image through a short-lived XImage that only borrows its pixels. The layout Xlib reports
 * for the screen decides whether it borrows the caller's memory or converted_, which is filled
 * first. One GC made on the root window serves each Put, so the drawables must share the root's
 * screen and depth.
 */
#include "platform/x11/image_upload.h"

#include <bit>

#include "platform/x11/xlib_library.h"

namespace platform::x11 {

ImageUpload::ImageUpload(const Xlib& xlib, Display* display, const PixelFormat& format)
    : xlib_(xlib),
      display_(display),
      format_(format),
      gc_(xlib.XCreateGC(display, DefaultRootWindow(display), 0, nullptr)) {}

ImageUpload::~ImageUpload() {
  xlib_.XFreeGC(display_, gc_);
}

void ImageUpload::Put(Drawable drawable, const PixelImage& image, Point to) {
  const Size size = image.GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  const int screen = DefaultScreen(display_);
  // Made without data, so that its row length and byte order can be read before the pixels are
  // chosen.
  XImage* picture = xlib_.XCreateImage(display_, DefaultVisual(display_, screen),
                                       static_cast<unsigned>(DefaultDepth(display_, screen)),
                                       ZPixmap, 0, nullptr, static_cast<unsigned>(size.width),
                                       static_cast<unsigned>(size.height), 32, 0);
  if (picture == nullptr) return;
  const bool same_layout =
      format_.IsXrgb() && picture->bits_per_pixel == 32 &&
      picture->bytes_per_line == size.width * 4 &&
      picture->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  if (same_layout) {
    // Xlib only reads the pixels of an image that is put.
    picture->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(image.Pixels().data()));
  } else {
    // Sized by the stride, which includes padding: 3 pixels of 16 bits take 8 bytes a row, not 6.
    // The buffer keeps its capacity between calls.
    converted_.assign(static_cast<std::size_t>(picture->bytes_per_line) * size.height, 0);
    picture->data = converted_.data();
    for (std::int32_t y = 0; y < size.height; ++y) {
      for (std::int32_t x = 0; x < size.width; ++x) {
        XPutPixel(picture, x, y, format_.PixelOf(RgbOf(image.At({x, y}))));
      }
    }
  }
  xlib_.XPutImage(display_, drawable, gc_, picture, 0, 0, to.x, to.y,
                  static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
  picture->data = nullptr;  // not Xlib's to free
  XDestroyImage(picture);
}

}  // namespace platform::x11
