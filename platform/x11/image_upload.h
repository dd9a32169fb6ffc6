// Images of 32-bit pixels (raster/pixel_image.h) put into windows, each with one PutImage
// request. Where the screen's pixels are laid out as the image's (XRGB in 32-bit words of this
// machine's byte order, as on every usual server) the image's own memory goes to the server;
// any other layout is converted first.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/raster/pixel_image.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

struct Xlib;

class ImageUpload {
 public:
  ImageUpload(const Xlib& xlib, Display* display, const PixelFormat& format);
  ~ImageUpload();
  ImageUpload(const ImageUpload&) = delete;
  ImageUpload& operator=(const ImageUpload&) = delete;

  // Puts all of `image` into `drawable` at `to` (no round trip; the caller flushes).
  void Put(Drawable drawable, const PixelImage& image, Point to);

 private:
  const Xlib& xlib_;
  Display* display_;
  const PixelFormat& format_;
  GC gc_;
  std::vector<char> converted_;  // the last converted image, when the layout differs
};

}  // namespace platform::x11
