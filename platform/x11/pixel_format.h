// Pixel values of a TrueColor visual, computed from its channel masks without asking the
// server, as every current X server's default visual is one.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

class PixelFormat {
 public:
  // The format of `display`'s default visual. Throws EBackendError unless it is TrueColor.
  explicit PixelFormat(Display* display);

  // Whether the pixel values are 0xRRGGBB (in the low 24 bits), as those of an image of 32-bit
  // pixels are (raster/pixel_image.h).
  bool IsXrgb() const {
    return red_.mask == 0xFF0000 && green_.mask == 0xFF00 && blue_.mask == 0xFF;
  }

  // Inline: the icon's pixmap takes one for each of its pixels.
  unsigned long PixelOf(Rgb color) const {
    return red_.Scale(color.red) | green_.Scale(color.green) | blue_.Scale(color.blue);
  }

 private:
  struct Channel {
    unsigned long mask;
    int shift;
    int bits;
    // An 8-bit value scaled to the channel's width, rounded to the nearest.
    unsigned long Scale(std::uint8_t value) const {
      if (bits == 8) return static_cast<unsigned long>(value) << shift & mask;  // the usual width
      return ScaleOther(value);
    }
    unsigned long ScaleOther(std::uint8_t value) const;
  };
  static Channel ChannelOf(unsigned long mask);

  Channel red_;
  Channel green_;
  Channel blue_;
};

}  // namespace platform::x11
