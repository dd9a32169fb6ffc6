/*
 * Turns lines drawn on the canvas into one backend call on the parent's window, since the box
 * lends the backend that window's handle along with its own place and size.
 */
#include "platform/core/paint_box.h"

#include "platform/core/color.h"
#include "platform/core/widget_set.h"

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner), canvas_(*this) {}

TPaintBox::~TPaintBox() = default;

const TClassInfo& TPaintBox::ClassInfo() {
  static constexpr TClassInfo info(
      "TPaintBox", &TControl::ClassInfo,
      [](TComponent* owner) -> TComponent* { return new TPaintBox(owner); }, {});
  return info;
}

void TPaintBox::DrawCanvasLines(std::span<const platform::LineSegment> lines,
                                const TPen& pen) noexcept {
  // Without a parent window there is nothing to draw on, as with a canvas without a handle.
  if (Parent() == nullptr || !Parent()->HandleAllocated()) return;
  // The clip is in the box's own coordinates, before the origin is added: with the box at (10,
  // 20), line point (5, 5) lands at (15, 25) in the parent.
  const platform::DrawTarget target{.form = Parent()->Handle(),
                                    .origin = {Left(), Top()},
                                    .clip = {0, 0, Width(), Height()},
                                    .color = ColorToRgb(pen.Color())};
  WidgetSet().DrawLines(target, lines);
}
