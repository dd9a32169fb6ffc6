#include "platform/wayland/window_image.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::wayland {

void WindowImage::Reset(Size size, Rgb background) {
  image_ = PixelImage(size, background);
  changed_ = {0, 0, size.width, size.height};
}

void WindowImage::Plot(const LineMask& mask, Point origin, Rgb color) {
  const Rect bounds = mask.Bounds();
  if (bounds.IsEmpty()) return;
  const std::uint32_t pixel = PixelOf(color);
  const PixelView view = image_.View();
  for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
    const std::uint32_t* words = mask.Row(y);
    std::uint32_t* row = &view.At({origin.x, origin.y + y});
    for (std::size_t word = 0; word < mask.RowWords(); ++word) {
      for (std::uint32_t bits = words[word]; bits != 0; bits &= bits - 1) {
        row[word * 32 + static_cast<std::size_t>(std::countr_zero(bits))] = pixel;
      }
    }
  }
  changed_ = changed_.Union({origin.x + bounds.left, origin.y + bounds.top, origin.x + bounds.right,
                             origin.y + bounds.bottom});
}

void WindowImage::Place(const PixelImage& pixels, Point at) {
  const Size size = pixels.GetSize();
  const Rect shown = Rect::FromBounds(at.x, at.y, size.width, size.height)
                         .Intersect({0, 0, Extent().width, Extent().height});
  if (shown.IsEmpty()) return;
  const PixelView view = image_.View();
  for (std::int32_t y = shown.top; y < shown.bottom; ++y) {
    const std::uint32_t* source =
        &pixels.Pixels()[static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(size.width) +
                         static_cast<std::size_t>(shown.left - at.x)];
    std::memcpy(&view.At({shown.left, y}), source, sizeof(std::uint32_t) * shown.Width());
  }
  changed_ = changed_.Union(shown);
}

void WindowImage::CopyTo(PixelView target, const Rect& area) const {
  const Rect copied = area.Intersect({0, 0, Extent().width, Extent().height});
  if (copied.IsEmpty()) return;
  const std::vector<std::uint32_t>& pixels = image_.Pixels();
  for (std::int32_t y = copied.top; y < copied.bottom; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * Extent().width + copied.left;
    std::memcpy(&target.At({copied.left, y}), &pixels[start],
                sizeof(std::uint32_t) * copied.Width());
  }
}

}  // namespace platform::wayland
