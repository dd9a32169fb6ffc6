// What the program shows at each step of the user's sequence when it runs on the headless
// backend: the pixels the X11 backend must show too.
#pragma once

#include "platform/geometry.h"
#include "tests/support/x11/x_session.h"

namespace x11_tests {

// The steps, in the form's client coordinates.
inline constexpr platform::Size kInitialClient{320, 240};
inline constexpr platform::Size kEnlargedClient{620, 580};
inline constexpr platform::Rect kButton = platform::Rect::FromBounds(240, 520, 107, 32);
inline constexpr platform::Point kButtonCentre{240 + 107 / 2, 520 + 32 / 2};
inline constexpr platform::Rect kCovered{100, 60, 400, 300};

struct ReferenceSequence {
  Image at_start;
  Image after_return;   // at the initial size
  Image after_enlarge;  // to kEnlargedClient
  Image after_click;    // on the button, with the mouse
  Image after_restore;  // minimised and restored
  Image after_space;
  Image after_cover;     // kCovered covered and uncovered
  int exit_status = -1;  // after closing the window
};

// Runs the program's start-up on the headless backend through the sequence.
ReferenceSequence RunReferenceSequence();

}  // namespace x11_tests
