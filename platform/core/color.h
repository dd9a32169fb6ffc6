// TColor: colours as the class library stores them, 0x00BBGGRR, or a system colour with the
// top byte set, which the widget set resolves.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clBtnFace = 0x8000000F;

// Resolves a colour to RGB; system colours are the widget set's.
platform::Rgb ColorToRgb(TColor color);
