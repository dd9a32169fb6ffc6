#include "platform/wayland/image_lines.h"

namespace platform::wayland {

void ImageLines::Begin(const DrawTarget& target, WindowImage& image) {
  Flush();
  target_ = target;
  image_ = &image;
  const Point origin = target.origin;
  const Size size = image.Extent();
  mask_.Reset(
      target.clip.Intersect({-origin.x, -origin.y, size.width - origin.x, size.height - origin.y}));
}

Rect ImageLines::Flush() {
  if (image_ == nullptr) return {};
  // The batch stays begun: more lines for the same target go on into the same mask.
  const Rect& area = mask_.Area();
  const Rect drawn = image_->Plot(
      mask_, {target_.origin.x + area.left, target_.origin.y + area.top}, target_.color);
  mask_.Clear();
  return drawn;
}

void ImageLines::Discard(const WindowImage& image) {
  if (image_ != &image) return;
  mask_.Clear();
  image_ = nullptr;
}

}  // namespace platform::wayland
