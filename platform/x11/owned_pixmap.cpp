/*
 * Frees the pixmap over the connection it was given with.
 */
#include "platform/x11/owned_pixmap.h"

#include "platform/x11/xlib_library.h"

namespace platform::x11 {

OwnedPixmap::~OwnedPixmap() {
  xlib_.XFreePixmap(display_, pixmap_);
}

}  // namespace platform::x11
