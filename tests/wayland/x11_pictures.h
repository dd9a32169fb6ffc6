// What the same program shows on X11 (an Xvfb of its own, the program forced onto X11), for
// the Wayland tests to compare with pixel for pixel: the window enlarged, the pointer over the
// button, the button held down, and the figure drawn by the click.
#pragma once

#include "tests/support/pixel_image.h"
#include "tests/x11/headless_reference.h"

namespace wayland_tests {

struct X11Pictures {
  test_support::Image hot;      // enlarged, the pointer over the button
  test_support::Image pressed;  // the left button held down over it
  test_support::Image clicked;  // released: the whole figure, the pointer still over it
};

// `reference`: what the headless backend shows, by which the figure is known to be complete.
// Throws std::runtime_error if the X11 program does not get there.
X11Pictures RunX11Sequence(const x11_tests::ReferenceSequence& reference);

}  // namespace wayland_tests
