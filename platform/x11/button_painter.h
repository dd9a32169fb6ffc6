// Paints a push button on its own window in the look of a themed Windows push button (common
// controls 6): a flat face inside a one-pixel border, grey normally; the default button (the
// focused one) with a border two pixels wide in the accent colour; a lighter, blue-tinted face
// and an accent border while the pointer is over it; a darker one while pressed. The caption is
// centred and does not move when pressed. The dotted focus rectangle shows only while the
// button is focused and its window has the keyboard.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/x11/caption_font.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

class ButtonPainter {
 public:
  ButtonPainter(Display* display, const PixelFormat& format);
  ~ButtonPainter();
  ButtonPainter(const ButtonPainter&) = delete;
  ButtonPainter& operator=(const ButtonPainter&) = delete;

  // Paints all of the button; `size` is its window's.
  void Paint(Window window, Size size, const std::string& caption, ButtonLook look);

 private:
  void FillRing(Window window, Size size, std::int32_t inset, unsigned long pixel);
  void DrawFocusRectangle(Window window, Size size);
  void DrawCaption(Window window, Size size, const std::string& caption, Rgb face);

  Display* display_;
  const PixelFormat& format_;
  int depth_;
  GC gc_;
  CaptionFont font_;
};

}  // namespace platform::x11
