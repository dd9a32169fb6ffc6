/*
 * Turns one icon image into two server pixmaps: its colours at the screen's depth and its shape as
 * one bit a pixel. ReadHintsImage picks the image from the icon file, and the IconPixmap
 * constructor passes it to CreatePicture and CreateMask, whose results its two members then own.
 * Alpha affects only the mask, so a transparent pixel still has a colour in the picture.
 */
#include "platform/x11/icon_pixmap.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/backend.h"
#include "platform/x11/bitmap.h"
#include "platform/x11/xlib_library.h"

namespace platform::x11 {
namespace {

constexpr std::uint32_t kHalfCovered = 128;

// XDestroyImage is a macro that calls through the image itself, so it has no address to hand to
// unique_ptr as a deleter; this type wraps it.
struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

// The image must hold width times height values in argb, as the loop steps through them without a
// check.
Pixmap CreatePicture(const Xlib& xlib, Display* display, const PixelFormat& format,
                     const icon::IconImage& image) {
  const int screen = DefaultScreen(display);
  const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));
  const auto width = static_cast<unsigned>(image.width);
  const auto height = static_cast<unsigned>(image.height);
  // XDestroyImage frees the data with free().
  auto* data = static_cast<char*>(std::calloc(std::size_t{width} * height, 4));
  if (data == nullptr) throw EBackendError("out of memory");
  // A stride of 0 lets Xlib work out the row length from the depth and the padding of 32 bits. Up
  // to 32 bits a pixel, such a row fits in the 4 bytes a pixel allocated above.
  std::unique_ptr<XImage, ImageDestroyer> picture(xlib.XCreateImage(
      display, DefaultVisual(display, screen), depth, ZPixmap, 0, data, width, height, 32, 0));
  if (!picture) {
    // No image has taken over the data yet, so it is freed by hand; from here on the deleter frees
    // both.
    std::free(data);
    throw EBackendError("out of memory");
  }
  // Pixels of 32 bits in this machine's byte order, as a server on it usually takes them, are
  // stored as they are; XPutPixel packs any other layout.
  const bool native_words =
      picture->bits_per_pixel == 32 &&
      picture->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  // Copies of their own, which the stores into the image's bytes cannot change: the loop
  // need not read them again for each pixel.
  const PixelFormat pixel_format = format;
  const std::uint32_t* argb = image.argb.data();
  const std::ptrdiff_t bytes_per_line = picture->bytes_per_line;
  for (std::int32_t y = 0; y < image.height; ++y) {
    char* row = data + y * bytes_per_line;
    for (std::int32_t x = 0; x < image.width; ++x, ++argb) {
      // The casts keep the low byte of each shift and drop the alpha: 0x80FF4020 gives red 0xFF,
      // green 0x40 and blue 0x20.
      const Rgb colour{static_cast<std::uint8_t>(*argb >> 16),
                       static_cast<std::uint8_t>(*argb >> 8), static_cast<std::uint8_t>(*argb)};
      const unsigned long pixel = pixel_format.PixelOf(colour);
      if (native_words) {
        const auto word = static_cast<std::uint32_t>(pixel);
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &word, sizeof word);
      } else {
        XPutPixel(picture.get(), x, y, pixel);
      }
    }
  }
  const Window root = RootWindow(display, screen);
  const Pixmap pixmap = xlib.XCreatePixmap(display, root, width, height, depth);
  // A GC works only with drawables of its own depth and screen, so it is made on the pixmap it
  // draws to.
  const GC gc = xlib.XCreateGC(display, pixmap, 0, nullptr);
  xlib.XPutImage(display, pixmap, gc, picture.get(), 0, 0, 0, 0, width, height);
  xlib.XFreeGC(display, gc);
  return pixmap;
}

// XBM order: rows of whole bytes, the leftmost pixel in the lowest bit.
Pixmap CreateMask(const Xlib& xlib, Display* display, const icon::IconImage& image) {
  // Rounded up to whole bytes: a width of 48 takes 6, a width of 33 takes 5.
  const std::size_t row_bytes = (static_cast<std::size_t>(image.width) + 7) / 8;
  std::vector<std::uint8_t> bits(row_bytes * static_cast<std::size_t>(image.height));
  for (std::int32_t y = 0; y < image.height; ++y) {
    for (std::int32_t x = 0; x < image.width; ++x) {
      if (image.argb[static_cast<std::size_t>(y) * image.width + x] >> 24 < kHalfCovered) continue;
      // Pixel 10 of a row sets bit 2 of byte 1. Skipped pixels keep the 0 that the vector starts
      // with.
      bits[y * row_bytes + x / 8] =
          static_cast<std::uint8_t>(bits[y * row_bytes + x / 8] | 1 << (x % 8));
    }
  }
  return CreateBitmapFromBits(xlib, display, DefaultRootWindow(display),
                              {image.width, image.height}, bits, row_bytes);
}

}  // namespace

IconPixmap::IconPixmap(const Xlib& xlib, Display* display, const PixelFormat& format,
                       const icon::IconImage& image)
    : picture_(xlib, display, CreatePicture(xlib, display, format, image)),
      mask_(xlib, display, CreateMask(xlib, display, image)) {}

std::optional<icon::IconImage> ReadHintsImage(std::span<const std::byte> file) {
  for (const std::int32_t side : {48, 32}) {
    if (std::optional<icon::IconImage> image = icon::ReadIconImage(file, {side, side}))
      return image;
  }
  return std::nullopt;
}

}  // namespace platform::x11
