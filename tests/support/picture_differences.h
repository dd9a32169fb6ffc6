// Comparing a picture read back from a window system with the picture it should be.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "tests/support/pixel_image.h"

namespace test_support {

// How `actual` differs from `expected`, leaving out `ignored` if given; empty if it does not.
inline std::string Differences(const Image& actual, const Image& expected,
                               const std::optional<platform::Rect>& ignored = std::nullopt) {
  if (actual.size != expected.size) {
    return "size " + std::to_string(actual.size.width) + "x" + std::to_string(actual.size.height) +
           " instead of " + std::to_string(expected.size.width) + "x" +
           std::to_string(expected.size.height);
  }
  int count = 0;
  std::string first;
  for (std::int32_t y = 0; y < actual.size.height; ++y) {
    for (std::int32_t x = 0; x < actual.size.width; ++x) {
      if ((ignored && ignored->Contains({x, y})) || actual.At({x, y}) == expected.At({x, y})) {
        continue;
      }
      if (count++ == 0) first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

// How many pixels of `image` are `color`.
inline int CountPixels(const Image& image, platform::Rgb color) {
  return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), color));
}

// The part `area` of `image`.
inline Image Part(const Image& image, const platform::Rect& area) {
  Image part{.size = {area.Width(), area.Height()}, .pixels = {}};
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) part.pixels.push_back(image.At({x, y}));
  }
  return part;
}

}  // namespace test_support
