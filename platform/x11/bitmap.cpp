#include "platform/x11/bitmap.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

namespace platform::x11 {

Pixmap CreateBitmap(Display* display, Drawable drawable, Size size) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  const xcb_pixmap_t pixmap = xcb_generate_id(connection);
  xcb_create_pixmap(connection, 1, pixmap, static_cast<xcb_drawable_t>(drawable),
                    static_cast<std::uint16_t>(size.width),
                    static_cast<std::uint16_t>(size.height));
  return pixmap;
}

Pixmap CreateBitmapFromBits(Display* display, Drawable drawable, Size size,
                            std::span<const std::uint8_t> bits, std::size_t row_bytes) {
  const Pixmap bitmap = CreateBitmap(display, drawable, size);
  XImage image{};
  image.width = size.width;
  image.height = size.height;
  image.format = XYBitmap;
  image.data = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bits.data()));
  image.byte_order = LSBFirst;
  image.bitmap_unit = 8;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 8;
  image.depth = 1;
  image.bytes_per_line = static_cast<int>(row_bytes);
  image.bits_per_pixel = 1;
  if (XInitImage(&image) == 0) return bitmap;
  XGCValues values{};
  values.foreground = 1;
  values.background = 0;
  const GC gc = XCreateGC(display, bitmap, GCForeground | GCBackground, &values);
  PutBits(display, bitmap, gc, image, {0, 0});
  XFreeGC(display, gc);
  return bitmap;
}

void PutBits(Display* display, Drawable bitmap, GC gc, XImage& image, Point to) {
  const auto width = static_cast<unsigned>(image.width);
  const auto height = static_cast<unsigned>(image.height);
  XSetFunction(display, gc, GXclear);
  XFillRectangle(display, bitmap, gc, to.x, to.y, width, height);
  XSetFunction(display, gc, GXor);
  XPutImage(display, bitmap, gc, &image, 0, 0, to.x, to.y, width, height);
}

}  // namespace platform::x11
