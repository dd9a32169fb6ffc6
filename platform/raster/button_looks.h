// The images of one button's looks, each painted once (button_painter.h) when it is first
// shown and kept: a change of look, such as the two of a press with Space, then costs the
// window system's upload of an image alone.
#pragma once

#include <array>
#include <optional>

#include "platform/backend.h"
#include "platform/raster/pixel_image.h"
#include "platform/text/caption_pixels.h"

namespace platform {

class ButtonLooks {
 public:
  // The button of `size` with `caption` (may be null) in `look`. Another size or caption than
  // the last call's drops the images painted for that one. The image stays until then.
  const PixelImage& Image(Size size, const text::CaptionPixels* caption, ButtonLook look);

 private:
  static constexpr std::size_t kLooks = 16;  // each combination of the look's four states
  static std::size_t IndexOf(ButtonLook look);

  Size size_;
  const text::CaptionPixels* caption_ = nullptr;
  std::array<std::optional<PixelImage>, kLooks> images_;
};

}  // namespace platform
