// TColor: colours as the class library stores them, 0x00BBGGRR, or a system colour with the
// top byte set, which the widget set resolves.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clBtnFace = 0x8000000F;

// The RGB of a colour without the top byte set: its three bytes as they stand.
inline platform::Rgb PlainColorToRgb(TColor color) {
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

// The RGB of a colour with the top byte set: a system colour from the widget set.
platform::Rgb SystemColorToRgb(TColor color);

// Resolves a colour to RGB; system colours are the widget set's. Inline, as every run of
// lines a canvas draws asks for its pen's.
inline platform::Rgb ColorToRgb(TColor color) {
  if ((color & 0xFF000000) != 0) return SystemColorToRgb(color);
  return PlainColorToRgb(color);
}
