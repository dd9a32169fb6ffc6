// A pixmap on the server, freed with this object.
#pragma once

#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

struct Xlib;

class OwnedPixmap {
 public:
  // Takes `pixmap`, made on `display`.
  OwnedPixmap(const Xlib& xlib, Display* display, Pixmap pixmap)
      : xlib_(xlib), display_(display), pixmap_(pixmap) {}
  ~OwnedPixmap();
  OwnedPixmap(const OwnedPixmap&) = delete;
  OwnedPixmap& operator=(const OwnedPixmap&) = delete;

  Pixmap Get() const { return pixmap_; }

 private:
  const Xlib& xlib_;
  Display* display_;
  Pixmap pixmap_;
};

}  // namespace platform::x11
