// Lets the figure code draw on a canvas: its one line operation is the canvas's Line.
#pragma once

#include "fractal/line_surface.h"
#include "platform/core/canvas.h"

class CanvasLineSurface final : public fractal::LineSurface {
 public:
  explicit CanvasLineSurface(TCanvas& canvas) : canvas_(canvas) {}
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    canvas_.Line(x1, y1, x2, y2);
  }

 private:
  TCanvas& canvas_;
};
