// Images of 32-bit pixels that the backends paint into themselves and hand to their window
// system as they are.
//
// A pixel is 0xFFRRGGBB: the XRGB8888 layout of X11's usual TrueColor visual and of Wayland's
// shared-memory buffers, with the unused byte set, as Wayland's compositors expect it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace platform {

constexpr std::uint32_t PixelOf(Rgb color) {
  return 0xFF000000u | std::uint32_t{color.red} << 16 | std::uint32_t{color.green} << 8 |
         std::uint32_t{color.blue};
}

constexpr Rgb RgbOf(std::uint32_t pixel) {
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

// A rectangle of pixels inside an image of `stride` pixels a row, which it does not own: a
// whole image, or a part of a larger one (a button inside its window's image).
struct PixelView {
  std::uint32_t* pixels = nullptr;  // the top left pixel
  Size size;
  std::ptrdiff_t stride = 0;

  std::uint32_t& At(Point p) const { return pixels[p.y * stride + p.x]; }
};

class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(Size size, Rgb fill)
      : size_(size),
        pixels_(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
                PixelOf(fill)) {}

  Size GetSize() const { return size_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  std::uint32_t At(Point p) const {
    return pixels_[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(size_.width) +
                   static_cast<std::size_t>(p.x)];
  }
  PixelView View() { return {pixels_.data(), size_, size_.width}; }

  friend bool operator==(const PixelImage&, const PixelImage&) = default;

 private:
  Size size_;
  std::vector<std::uint32_t> pixels_;  // rows top to bottom, no padding
};

}  // namespace platform
