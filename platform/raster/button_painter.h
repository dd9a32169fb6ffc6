// Paints a push button into an image in the look of a themed Windows push button (common
// controls 6): a flat face inside a one-pixel border, grey normally; the default button (the
// focused one) with a border two pixels wide in the accent colour; a lighter, blue-tinted face
// and an accent border while the pointer is over it; a darker one while pressed. The caption is
// centred, clipped to the inside of the border, and does not move when pressed. The dotted
// focus rectangle, whose dots invert the pixels under them, shows only while the button is
// focused and its window has the keyboard.
//
// Knows no window system: a backend paints into an image of its own and shows that.
#pragma once

#include "platform/backend.h"
#include "platform/raster/pixel_image.h"
#include "platform/text/caption_pixels.h"

namespace platform {

// Paints all of the button, as large as `target`. `caption` may be null: no caption.
void PaintButton(PixelView target, const text::CaptionPixels* caption, ButtonLook look);

}  // namespace platform
