// A window's content as the program keeps it (what an X11 window holds on the server), and
// the part of it that changed since it was last shown.
#pragma once

#include "platform/geometry.h"
#include "platform/raster/line_mask.h"
#include "platform/raster/pixel_image.h"

namespace platform::wayland {

class WindowImage {
 public:
  // Makes the image `size` large, all `background`, all of it changed.
  void Reset(Size size, Rgb background);
  Size Extent() const { return image_.GetSize(); }
  const PixelImage& Pixels() const { return image_; }

  // Sets the pixels of `mask` to `color`: its pixel (x, y) is the image's pixel
  // `origin` + (x, y). The mask must lie inside the image.
  void Plot(const LineMask& mask, Point origin, Rgb color);
  // Copies `pixels` to `at` (their top left pixel), as far as they lie inside the image.
  void Place(const PixelImage& pixels, Point at);

  // What changed since ClearChanged was last called.
  const Rect& Changed() const { return changed_; }
  void ClearChanged() { changed_ = {}; }
  // Copies `area` of the image to the same place in `target`, an image of the same size.
  void CopyTo(PixelView target, const Rect& area) const;

 private:
  PixelImage image_;
  Rect changed_;
};

}  // namespace platform::wayland
