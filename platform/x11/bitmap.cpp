/*
 * Makes one-bit pixmaps and fills them from packed bits held in memory. CreateBitmapFromBits
 * creates the pixmap, wraps the caller's bits in an XImage and draws that image through a
 * temporary GC. The XImage only points at the bits, so they have to stay alive until PutBits has
 * sent them.
 */
#include "platform/x11/bitmap.h"

#include <bit>

#include "platform/x11/xlib_library.h"
#include "platform/x11/xlib_requests.h"

namespace platform::x11 {

Pixmap CreateBitmap(const Xlib& xlib, Display* display, Drawable drawable, Size size) {
  return RequestBitmap(xlib, display, drawable, size);
}

bool DescribeBits(const Xlib& xlib, XImage& image, Size size, const std::uint8_t* bits,
                  std::size_t row_bytes, int unit) {
  image = XImage{};
  image.width = size.width;
  image.height = size.height;
  image.format = XYBitmap;
  // Xlib only reads the bits of an image that is put, never writes them.
  image.data = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bits));
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = unit;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = unit;
  image.depth = 1;
  image.bytes_per_line = static_cast<int>(row_bytes);
  image.bits_per_pixel = 1;
  return xlib.XInitImage(&image) != 0;
}

Pixmap CreateBitmapFromBits(const Xlib& xlib, Display* display, Drawable drawable, Size size,
                            std::span<const std::uint8_t> bits, std::size_t row_bytes) {
  const Pixmap bitmap = CreateBitmap(xlib, display, drawable, size);
  XImage image;
  if (!DescribeBits(xlib, image, size, bits.data(), row_bytes, 8)) return bitmap;
  XGCValues values{};
  // An XYBitmap image draws its set bits in the foreground and its clear bits in the background. A
  // new GC defaults to foreground 0 and background 1, which would store the bits inverted.
  values.foreground = 1;
  values.background = 0;
  const GC gc = xlib.XCreateGC(display, bitmap, GCForeground | GCBackground, &values);
  PutBits(xlib, display, bitmap, gc, image, {0, 0});
  xlib.XFreeGC(display, gc);
  return bitmap;
}

void PutBits(const Xlib& xlib, Display* display, Drawable bitmap, GC gc, XImage& image, Point to) {
  const auto width = static_cast<unsigned>(image.width);
  const auto height = static_cast<unsigned>(image.height);
  // A new pixmap's contents are undefined and GXor can only set bits, so stale ones must be
  // cleared first.
  xlib.XSetFunction(display, gc, GXclear);
  xlib.XFillRectangle(display, bitmap, gc, to.x, to.y, width, height);
  xlib.XSetFunction(display, gc, GXor);
  xlib.XPutImage(display, bitmap, gc, &image, 0, 0, to.x, to.y, width, height);
}

}  // namespace platform::x11
