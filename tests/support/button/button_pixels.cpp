#include "tests/support/button/button_pixels.h"

#include <algorithm>

namespace button_tests {
namespace {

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
  for (std::int32_t y = top + 1; y < bottom; ++y) {
    visit(platform::Point{left, y});
    visit(platform::Point{right, y});
  }
}

}  // namespace

std::string ButtonDifference(const ButtonPixelAt& at, platform::Size size,
                             const ButtonPixels& expected) {
  std::string first;
  int count = 0;
  const auto check = [&](platform::Point p, platform::Rgb want) {
    const platform::Rgb got = at(p);
    if (got == want) return;
    if (count++ == 0) {
      first = " first at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
              "): " + Describe(got) + " instead of " + Describe(want);
    }
  };
  ForRing(size, 0, [&](platform::Point p) { check(p, expected.border); });
  ForRing(size, 1, [&](platform::Point p) { check(p, expected.ring); });
  ForRing(size, 2, [&](platform::Point p) { check(p, expected.face); });
  ForRing(size, kFocusInset, [&](platform::Point p) {
    const bool dot = expected.focus_rectangle && (p.x + p.y) % 2 == 0;
    check(p, dot ? platform::Rgb{0, 0, 0} : expected.face);
  });
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

Ink CaptionInk(const ButtonPixelAt& at, platform::Size size, platform::Rgb face) {
  Ink ink{.box = {size.width, size.height, 0, 0}};
  for (std::int32_t y = kFocusInset + 1; y < size.height - kFocusInset - 1; ++y) {
    for (std::int32_t x = kFocusInset + 1; x < size.width - kFocusInset - 1; ++x) {
      if (at({x, y}) == face) continue;
      ++ink.pixels;
      ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y),
                 std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)};
    }
  }
  if (ink.pixels == 0) ink.box = {};
  return ink;
}

}  // namespace button_tests
