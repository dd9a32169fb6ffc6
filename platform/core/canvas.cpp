#include "platform/core/canvas.h"

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const platform::Point to{x, y};
  device_.DrawCanvasLine(pen_pos_, to, pen_);
  pen_pos_ = to;
}

// The start point goes to the device as it came, not read back from the pen position: a
// point stored as two halves and read whole at once stalls the processor.
void TCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const platform::Point to{x2, y2};
  device_.DrawCanvasLine({x1, y1}, to, pen_);
  pen_pos_ = to;
}
