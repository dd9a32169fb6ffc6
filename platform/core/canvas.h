// TCanvas: the drawing side of the class library.
//
// A canvas draws through its device, the control it belongs to, which knows the window and the
// clip rectangle. Lines are the only operation the class library offers: MoveTo, LineTo and
// Line, each drawn from the start point up to but not including the end point.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/pen.h"
#include "platform/geometry.h"

class TCanvasDevice {
 public:
  // Draws one line in the device's coordinates, end point left out.
  virtual void DrawCanvasLine(platform::Point from, platform::Point to, const TPen& pen) = 0;

 protected:
  ~TCanvasDevice() = default;
};

class TCanvas : public TObject {
 public:
  explicit TCanvas(TCanvasDevice& device) : device_(device) {}

  TPen* Pen() { return &pen_; }
  platform::Point PenPos() const { return pen_pos_; }
  void MoveTo(std::int32_t x, std::int32_t y) { pen_pos_ = {x, y}; }
  // Inline, as a figure's lines come one call each.
  void LineTo(std::int32_t x, std::int32_t y) {
    const platform::Point to{x, y};
    device_.DrawCanvasLine(pen_pos_, to, pen_);
    pen_pos_ = to;
  }
  // The start point goes to the device as it came, not read back from the pen position: a
  // point stored as two halves and read whole at once stalls the processor.
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const platform::Point to{x2, y2};
    device_.DrawCanvasLine({x1, y1}, to, pen_);
    pen_pos_ = to;
  }

 private:
  TCanvasDevice& device_;
  TPen pen_;
  platform::Point pen_pos_;
};
