// The properties by which a window manager knows the form's top-level window: its name, its
// size and position, its class, its protocols, its process and its icon (ICCCM 4.1.2, EWMH).
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/x11/ico_images.h"
#include "platform/x11/x11_display.h"

namespace platform::x11 {

// `client_bounds` is where the window was created: its position and size on the screen.
void SetFormProperties(const X11Display& display, Window window, const std::string& caption,
                       const Rect& client_bounds);

// The images as _NET_WM_ICON holds them: width, height, then the pixels as 0xAARRGGBB, for
// each image. Xlib passes 32-bit property items as longs, whatever the size of a long.
std::vector<unsigned long> NetWmIconData(const std::vector<IconImage>& images);
void SetIconProperty(const X11Display& display, Window window,
                     const std::vector<unsigned long>& icon);

}  // namespace platform::x11
