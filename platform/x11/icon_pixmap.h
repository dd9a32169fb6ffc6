// The application icon as a pixmap and its mask, for the icon fields of WM_HINTS (ICCCM
// 4.1.2.4): window managers that do not read _NET_WM_ICON show this one. One pair serves
// every form; the pixmaps are freed with this object, so it must outlive the windows whose
// hints name it, or the hints must be replaced first.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/icon/icon_images.h"
#include "platform/x11/owned_pixmap.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

struct Xlib;

class IconPixmap {
 public:
  // A pixmap of the screen's depth with `image`'s colours, and a 1-bit mask that shows the
  // pixels of at least half coverage (alpha 128 or more).
  IconPixmap(const Xlib& xlib, Display* display, const PixelFormat& format,
             const icon::IconImage& image);

  Pixmap Picture() const { return picture_.Get(); }
  Pixmap Mask() const { return mask_.Get(); }

 private:
  OwnedPixmap picture_;  // freed also if making the mask fails
  OwnedPixmap mask_;
};

// The image of the icon file `file` (platform/icon/icon_images.h) for WM_HINTS: the 48 x 48
// one, else the 32 x 32 one; none if there is neither.
std::optional<icon::IconImage> ReadHintsImage(std::span<const std::byte> file);

}  // namespace platform::x11
