/*
 * Caches one button's painted images by look, for a single size and caption at a time.
 */
#include "platform/raster/button_looks.h"

#include "platform/raster/button_painter.h"

namespace platform {

std::size_t ButtonLooks::IndexOf(ButtonLook look) {
  // One bit for each state: pressed and hot without the others give 1 + 4 = 5.
  return std::size_t{look.pressed} | std::size_t{look.focused} << 1 | std::size_t{look.hot} << 2 |
         std::size_t{look.window_active} << 3;
}

const PixelImage& ButtonLooks::Image(Size size, const text::CaptionPixels* caption,
                                     ButtonLook look) {
  // Captions are compared by address, not by content.
  if (size != size_ || caption != caption_) {
    images_ = {};
    size_ = size;
    caption_ = caption;
  }
  std::optional<PixelImage>& image = images_[IndexOf(look)];
  if (!image) {
    image.emplace(size, Rgb{});
    PaintButton(image->View(), caption, look);
  }
  return *image;
}

}  // namespace platform
