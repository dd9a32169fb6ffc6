// The button's expected looks (tests/support/button) checked on a picture of a window.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "tests/support/button/button_pixels.h"
#include "tests/support/x11/x_session.h"

namespace x11_tests {

using namespace button_tests;

// How the button at `bounds` of `image` differs from `expected`; empty if it does not, and
// if the button is not in the picture, says so.
inline std::string ButtonDifference(const Image& image, const platform::Rect& bounds,
                                    const ButtonPixels& expected, const char* caption = kCaption) {
  if (!platform::Rect{0, 0, image.size.width, image.size.height}.Contains(
          {bounds.right - 1, bounds.bottom - 1})) {
    return "the button is not in the picture";
  }
  return button_tests::ButtonDifference(
      [&](platform::Point p) {
        return image.At({bounds.left + p.x, bounds.top + p.y});
      },
      {bounds.Width(), bounds.Height()}, expected, caption);
}

inline Ink CaptionInk(const Image& image, const platform::Rect& bounds, platform::Rgb face) {
  return button_tests::CaptionInk(
      [&](platform::Point p) {
        return image.At({bounds.left + p.x, bounds.top + p.y});
      },
      {bounds.Width(), bounds.Height()}, face);
}

}  // namespace x11_tests
