// What a button looks like on the screen, as the tests expect it: the themed Windows push
// button's colours, and a check of a captured button against the look it should show.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "tests/support/x11/x_session.h"

namespace x11_tests {

inline constexpr platform::Rgb kGreyBorder{173, 173, 173};
inline constexpr platform::Rgb kFace{225, 225, 225};
inline constexpr platform::Rgb kAccent{0, 120, 215};
inline constexpr platform::Rgb kHotFace{229, 241, 251};
inline constexpr platform::Rgb kPressedBorder{0, 84, 153};
inline constexpr platform::Rgb kPressedFace{204, 228, 247};

struct ButtonPixels {
  platform::Rgb border;  // the outermost ring
  platform::Rgb ring;    // the ring inside it: the accent for the default button, else the face
  platform::Rgb face;
  bool focus_rectangle;  // dotted, three pixels in
};

inline constexpr ButtonPixels kNormalButton{kGreyBorder, kFace, kFace, false};
inline constexpr ButtonPixels kDefaultFocused{kAccent, kAccent, kFace, true};
inline constexpr ButtonPixels kDefaultInactive{kAccent, kAccent, kFace, false};
inline constexpr ButtonPixels kHotButton{kAccent, kHotFace, kHotFace, false};
inline constexpr ButtonPixels kDefaultHot{kAccent, kAccent, kHotFace, true};
inline constexpr ButtonPixels kPressedButton{kPressedBorder, kPressedFace, kPressedFace, true};

// How the button at `bounds` of `image` differs from `expected` in its rings (the outer three
// and the focus rectangle's); empty if it does not.
std::string ButtonDifference(const Image& image, const platform::Rect& bounds,
                             const ButtonPixels& expected);

// The bounding box of the caption's ink, in the button's coordinates: every pixel inside the
// focus rectangle that is not the face. Empty if there is none.
struct Ink {
  platform::Rect box;
  int pixels = 0;
};
Ink CaptionInk(const Image& image, const platform::Rect& bounds, platform::Rgb face);

}  // namespace x11_tests
