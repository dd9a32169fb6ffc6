// What a button looks like, as the tests expect it: the themed Windows push button's colours,
// the looks the core asks for with the pixels each shows, and a check of a button's pixels
// (painted into an image, or read back from a window system) against the look it should show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/geometry.h"

namespace button_tests {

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
  // Dotted, three pixels in, each dot the inverse of the pixel under it (on the face,
  // #1E1E1E on #E1E1E1).
  bool focus_rectangle;
};

constexpr platform::Rgb Inverse(platform::Rgb color) {
  return {static_cast<std::uint8_t>(255 - color.red), static_cast<std::uint8_t>(255 - color.green),
          static_cast<std::uint8_t>(255 - color.blue)};
}

// The program's caption, and one far wider than the tests' buttons (about 200 pixels), whose
// letters leave no column without ink.
inline constexpr char kCaption[] = "Fractal";
inline constexpr char kWideCaption[] = "WWWWWWWWWWWWWWWWWWWW";

inline constexpr ButtonPixels kNormalButton{kGreyBorder, kFace, kFace, false};
inline constexpr ButtonPixels kDefaultFocused{kAccent, kAccent, kFace, true};
inline constexpr ButtonPixels kDefaultInactive{kAccent, kAccent, kFace, false};
inline constexpr ButtonPixels kHotButton{kAccent, kHotFace, kHotFace, false};
inline constexpr ButtonPixels kDefaultHot{kAccent, kAccent, kHotFace, true};
inline constexpr ButtonPixels kDefaultHotInactive{kAccent, kAccent, kHotFace, false};
inline constexpr ButtonPixels kPressedButton{kPressedBorder, kPressedFace, kPressedFace, true};

// Each look the core can ask for, with the pixels it shows; the widest caption with the focus
// rectangle on the normal and the pressed face.
struct LookCase {
  const char* name;
  platform::ButtonLook look;
  ButtonPixels pixels;
  const char* caption;
};
inline constexpr LookCase kLookCases[] = {
    {"normal", {}, kNormalButton, kCaption},
    {"default with focus", {.focused = true, .window_active = true}, kDefaultFocused, kCaption},
    {"default in an inactive window", {.focused = true}, kDefaultInactive, kCaption},
    {"hot", {.hot = true}, kHotButton, kCaption},
    {"hot, not the focused one, in an active window",
     {.hot = true, .window_active = true},
     kHotButton,
     kCaption},
    {"hot default with focus",
     {.focused = true, .hot = true, .window_active = true},
     kDefaultHot,
     kCaption},
    {"hot default in an inactive window",
     {.focused = true, .hot = true},
     kDefaultHotInactive,
     kCaption},
    {"pressed",
     {.pressed = true, .focused = true, .hot = true, .window_active = true},
     kPressedButton,
     kCaption},
    {"pressed, pointer elsewhere",
     {.pressed = true, .focused = true, .window_active = true},
     kPressedButton,
     kCaption},
    {"wide caption, default with focus",
     {.focused = true, .window_active = true},
     kDefaultFocused,
     kWideCaption},
    {"wide caption, pressed",
     {.pressed = true, .focused = true, .hot = true, .window_active = true},
     kPressedButton,
     kWideCaption},
    {"wide caption, normal", {}, kNormalButton, kWideCaption},
};

// A button's pixels, in its own coordinates.
using ButtonPixelAt = std::function<platform::Rgb(platform::Point)>;

// How the button of `size` differs from `expected` in its rings (the outer three and the
// focus rectangle's); empty if it does not. A caption wider than the button reaches the
// inside of the border (the third ring, the focus rectangle's and the pixels between) at its
// left and right, clipped there: those pixels are then the caption's ink over the face, with
// the focus rectangle's dots the inverse of that ink.
std::string ButtonDifference(const ButtonPixelAt& at, platform::Size size,
                             const ButtonPixels& expected, const char* caption = kCaption);

// The bounding box of the caption's ink, in the button's coordinates: every pixel inside the
// focus rectangle that is not the face. Empty if there is none.
struct Ink {
  platform::Rect box;
  int pixels = 0;
};
Ink CaptionInk(const ButtonPixelAt& at, platform::Size size, platform::Rgb face);

}  // namespace button_tests
