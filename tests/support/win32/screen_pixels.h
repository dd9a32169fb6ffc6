// Reads back what a window shows on the screen, as a user would see it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace win32_tests {

// A window's client area as shown on the screen, in COLORREF values, rows top to bottom.
struct ClientPixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colors;

  COLORREF At(platform::Point p) const {
    return colors[static_cast<std::size_t>(p.y) * width + p.x];
  }
};

// Copies the window's client area from the screen's DC, not the window's own: the pixels that
// reached the screen, whoever drew them. Throws std::runtime_error if the copy fails.
ClientPixels CaptureClient(HWND window);

}  // namespace win32_tests
