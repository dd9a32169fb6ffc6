// Lines drawn on a window outside any repaint, gathered in a one-bit mask
// (raster/line_mask.h) and set in the window's image at the end of the batch, so that the
// pixels are the rasterizer's, as on X11, and a press's 46650 lines cost one pass over the
// mask's set bits.
#pragma once

#include <span>

#include "platform/backend.h"
#include "platform/raster/line_mask.h"
#include "platform/wayland/window_image.h"

namespace platform::wayland {

class ImageLines {
 public:
  // Whether the lines for `target` go into the batch begun last: then Add takes them.
  bool Holds(const DrawTarget& target) const { return image_ != nullptr && target == target_; }
  // Sets what was gathered and begins a batch for `target`, drawn into `image`.
  void Begin(const DrawTarget& target, WindowImage& image);
  void Add(std::span<const LineSegment> lines) { mask_.Add(lines); }
  // Sets the gathered pixels in the image. Returns the box around them, in the image.
  Rect Flush();
  // The image the batch draws into, null when there is none.
  WindowImage* Image() const { return image_; }
  // Drops the batch, if it is for `image` (which changes size or goes away).
  void Discard(const WindowImage& image);

 private:
  DrawTarget target_;
  WindowImage* image_ = nullptr;
  LineMask mask_;  // of the target's clip within the image, relative to its origin
};

}  // namespace platform::wayland
