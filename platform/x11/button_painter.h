// Paints a push button on its own window: the face, a raised bevel (sunken while pressed),
// the caption centred in the desktop's sans-serif user-interface font at 9 points (through
// Xft, so fontconfig picks the font and Xft the DPI), and a dotted focus rectangle while the
// button has the keyboard focus.
//
// The font is opened on the first paint, not at start-up: initialising fontconfig takes
// longer than the rest of start-up together, and the program's one button is out of view
// until the window is enlarged.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <string>

#include "platform/backend.h"
#include "platform/x11/pixel_format.h"

namespace platform::x11 {

class ButtonPainter {
 public:
  ButtonPainter(Display* display, const PixelFormat& format, Rgb face);
  ~ButtonPainter();
  ButtonPainter(const ButtonPainter&) = delete;
  ButtonPainter& operator=(const ButtonPainter&) = delete;

  // Paints all of the button; `size` is its window's.
  void Paint(Window window, Size size, const std::string& caption, ButtonLook look);

 private:
  struct Bevel {
    unsigned long top_left;
    unsigned long bottom_right;
  };

  void FillEdges(Window window, Size size, std::int32_t inset, Bevel bevel);
  void DrawFocusRectangle(Window window, Size size);
  void DrawCaption(Window window, Size size, const std::string& caption, Point offset);
  XftFont* Font();

  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  unsigned long face_;
  unsigned long highlight_;
  unsigned long light_;
  unsigned long shadow_;
  unsigned long dark_shadow_;
  unsigned long text_;
  GC gc_;
  XftColor text_color_{};
  XftFont* font_ = nullptr;
  bool font_opened_ = false;
};

}  // namespace platform::x11
