// The font of button captions: the desktop's sans-serif user-interface font (fontconfig picks
// it) at a fixed size in pixels, as the layout and the figure are in pixels too. Scaled by
// Xft.dpi, the caption would outgrow the button on a high-DPI desktop while the button keeps
// its size in pixels.
//
// The font is opened when first asked for, not at start-up: initialising fontconfig takes
// longer than the rest of start-up together, and the program's one button is out of view
// until the window is enlarged.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

namespace platform::x11 {

class CaptionFont {
 public:
  // 12 pixels, what 9 points are at the 96 DPI that Windows lays dialogs out for.
  static constexpr double kPixelSize = 12.0;

  explicit CaptionFont(Display* display) : display_(display) {}
  ~CaptionFont();
  CaptionFont(const CaptionFont&) = delete;
  CaptionFont& operator=(const CaptionFont&) = delete;

  // The font, or null if there is none at all: the caption is then left out.
  XftFont* Get();

 private:
  Display* display_;
  XftFont* font_ = nullptr;
  bool opened_ = false;
};

}  // namespace platform::x11
