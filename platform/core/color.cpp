#include "platform/core/color.h"

#include "platform/core/widget_set.h"

platform::Rgb SystemColorToRgb(TColor color) {
  if (color == clBtnFace) return WidgetSet().ButtonFaceColor();
  // The widget sets know no other; taken as it stands, as any colour.
  return PlainColorToRgb(color);
}
