#include "platform/core/color.h"

#include "platform/core/widget_set.h"

platform::Rgb ColorToRgb(TColor color) {
  if (color == clBtnFace) return WidgetSet().ButtonFaceColor();
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}
