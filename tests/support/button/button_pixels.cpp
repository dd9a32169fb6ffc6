/*
 * Compares a drawn button with its expected colours ring by ring from the edge inwards, and
 * measures the caption's ink in the area that remains. ButtonDifference checks the rings at insets
 * 0 to 3 and returns an empty string if nothing differs. CaptionInk starts at inset 4, so the
 * border and the focus dots never count as ink.
 */
#include "tests/support/button/button_pixels.h"

#include <algorithm>
#include <cstring>

namespace button_tests {
namespace {

// The inset of the ring that carries the focus dots, and the last one ButtonDifference compares as
// a ring.
constexpr std::int32_t kFocusInset = 3;

std::string Describe(platform::Rgb color) {
  return "(" + std::to_string(color.red) + ", " + std::to_string(color.green) + ", " +
         std::to_string(color.blue) + ")";
}

// Calls `visit` with each pixel of the one-pixel ring `inset` pixels inside `size`, in the
// button's coordinates.
template <class Visit>
void ForRing(platform::Size size, std::int32_t inset, Visit visit) {
  const std::int32_t left = inset;
  const std::int32_t top = inset;
  const std::int32_t right = size.width - 1 - inset;
  const std::int32_t bottom = size.height - 1 - inset;
  for (std::int32_t x = left; x <= right; ++x) {
    visit(platform::Point{x, top});
    visit(platform::Point{x, bottom});
  }
  // The rows above already visited the corners, so the sides leave them out and no pixel is
  // counted twice. For a 10 by 6 button at inset 1 that is 16 pixels in rows and 4 at the sides.
  for (std::int32_t y = top + 1; y < bottom; ++y) {
    visit(platform::Point{left, y});
    visit(platform::Point{right, y});
  }
}

}  // namespace

// Whether `pixel` is the black text blended into `face` by some coverage, as the painter
// blends it.
bool IsInkOver(platform::Rgb pixel, platform::Rgb face) {
  const auto blend = [](std::uint8_t under, unsigned coverage) {
    // Adding 127 rounds to nearest: 240 under coverage 128 gives 30607 / 255 = 120.
    return static_cast<std::uint8_t>((under * (255 - coverage) + 127) / 255);
  };
  // One coverage must fit all three channels, so a tinted pixel fails. Coverage 0 makes the plain
  // face pass too.
  for (unsigned coverage = 0; coverage <= 255; ++coverage) {
    if (pixel == platform::Rgb{blend(face.red, coverage), blend(face.green, coverage),
                               blend(face.blue, coverage)}) {
      return true;
    }
  }
  return false;
}

std::string ButtonDifference(const ButtonPixelAt& at, platform::Size size,
                             const ButtonPixels& expected, const char* caption) {
  const bool wide = std::strcmp(caption, kWideCaption) == 0;
  std::string first;
  int count = 0;
  const auto report = [&](platform::Point p, platform::Rgb got, const std::string& want) {
    // Every mismatch is counted, but only the first is described.
    if (count++ == 0) {
      first = " first at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
              "): " + Describe(got) + " instead of " + want;
    }
  };
  const auto check = [&](platform::Point p, platform::Rgb want) {
    const platform::Rgb got = at(p);
    if (got != want) report(p, got, Describe(want));
  };
  // On the left and right of the inside of the border a wide caption's ink, under the dots
  // inverted.
  const auto on_side = [&](platform::Point p) {
    // Leaves out the rows of the top and bottom rings; at height 32 it admits y from 4 to 27.
    return wide && p.y > kFocusInset && p.y < size.height - 1 - kFocusInset;
  };
  const auto check_inside = [&](platform::Point p, bool dot) {
    const platform::Rgb want = dot ? Inverse(expected.face) : expected.face;
    if (!on_side(p)) return check(p, want);
    const platform::Rgb got = at(p);
    // Inverting a dot's pixel back lets the same ink test serve for dotted and plain pixels.
    if (!IsInkOver(dot ? Inverse(got) : got, expected.face)) {
      report(p, got, std::string(dot ? "the inverse of " : "") + "ink over the face");
    }
  };
  ForRing(size, 0, [&](platform::Point p) { check(p, expected.border); });
  ForRing(size, 1, [&](platform::Point p) { check(p, expected.ring); });
  ForRing(size, 2, [&](platform::Point p) { check_inside(p, false); });
  ForRing(size, kFocusInset, [&](platform::Point p) {
    // The dots alternate by coordinate sum: (3, 3) is a dot, (4, 3) is plain face.
    check_inside(p, expected.focus_rectangle && (p.x + p.y) % 2 == 0);
  });
  if (wide) {
    // The caption is clipped at the border, not before it: its ink reaches the third ring.
    for (const std::int32_t x : {2, 3, size.width - 4, size.width - 3}) {
      bool ink = false;
      for (std::int32_t y = kFocusInset + 1; y < size.height - 1 - kFocusInset; ++y) {
        ink = ink || at({x, y}) != expected.face;
      }
      // A column without ink has no single wrong pixel, so its middle stands for it.
      if (!ink) report({x, size.height / 2}, at({x, size.height / 2}), "ink in that column");
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

Ink CaptionInk(const ButtonPixelAt& at, platform::Size size, platform::Rgb face) {
  // The box starts inside out so that the first ink pixel sets all four edges: (10, 7) gives {10,
  // 7, 11, 8}, with right and bottom exclusive.
  Ink ink{.box = {size.width, size.height, 0, 0}};
  for (std::int32_t y = kFocusInset + 1; y < size.height - kFocusInset - 1; ++y) {
    for (std::int32_t x = kFocusInset + 1; x < size.width - kFocusInset - 1; ++x) {
      if (at({x, y}) == face) continue;
      ++ink.pixels;
      ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y),
                 std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)};
    }
  }
  // Without ink the inside-out start values would remain, so the box is made empty.
  if (ink.pixels == 0) ink.box = {};
  return ink;
}

}  // namespace button_tests
