#include "platform/core/canvas.h"

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  device_.DrawCanvasLine(pen_pos_, {x, y}, pen_);
  pen_pos_ = {x, y};
}

void TCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}
