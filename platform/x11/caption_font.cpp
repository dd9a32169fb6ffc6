#include "platform/x11/caption_font.h"

namespace platform::x11 {

CaptionFont::~CaptionFont() {
  if (font_ != nullptr) XftFontClose(display_, font_);
}

XftFont* CaptionFont::Get() {
  if (!opened_) {
    opened_ = true;
    // A pixel size leaves Xft nothing to scale by its DPI.
    font_ = XftFontOpen(display_, DefaultScreen(display_), XFT_FAMILY, XftTypeString, "sans-serif",
                        XFT_PIXEL_SIZE, XftTypeDouble, kPixelSize, nullptr);
  }
  return font_;
}

}  // namespace platform::x11
