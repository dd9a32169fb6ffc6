// TPaintBox: a rectangle of its parent's window with a canvas to draw on.
//
// It has no window of its own and keeps nothing of what is drawn: lines go to the parent's
// window at once, clipped to the paint box, and a repaint of the parent shows its background.
#pragma once

#include <memory>

#include "platform/core/canvas.h"
#include "platform/core/control.h"

class TPaintBox : public TControl, private TCanvasDevice {
 public:
  explicit TPaintBox(TComponent* owner);
  ~TPaintBox() override;

  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  TCanvas* Canvas() { return &canvas_; }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::kCanvas; }

 private:
  void DrawCanvasLines(std::span<const platform::LineSegment> lines,
                       const TPen& pen) noexcept override;

  TCanvas canvas_;
};
