#include "platform/core/color.h"

#include "platform/core/widget_set.h"

platform::Rgb SystemColorToRgb(TColor color) {
  if (color == clBtnFace) return WidgetSet().ButtonFaceColor();
  // The widget sets know no other; taken as it stands, as any colour.
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}
