// TCanvas: the drawing side of the class library.
//
// A canvas draws through its device, the control it belongs to, which knows the window and the
// clip rectangle. Lines are the only operation the class library offers: MoveTo, LineTo and
// Line, each drawn from the start point up to but not including the end point, and Lines, a
// run of them handed to the device in one call.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/component.h"
#include "platform/core/pen.h"
#include "platform/geometry.h"

class TCanvasDevice {
 public:
  // Draws lines in the device's coordinates, in their order, end points left out.
  virtual void DrawCanvasLines(std::span<const platform::LineSegment> lines,
                               const TPen& pen) noexcept = 0;

 protected:
  ~TCanvasDevice() = default;
};

class TCanvas : public TObject {
 public:
  explicit TCanvas(TCanvasDevice& device) : device_(device) {}

  TPen* Pen() { return &pen_; }
  platform::Point PenPos() const { return pen_pos_; }
  void MoveTo(std::int32_t x, std::int32_t y) { pen_pos_ = {x, y}; }
  void LineTo(std::int32_t x, std::int32_t y) {
    const platform::LineSegment line{pen_pos_, {x, y}};
    Lines({&line, 1});
  }
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const platform::LineSegment line{{x1, y1}, {x2, y2}};
    Lines({&line, 1});
  }
  // Draws each of the lines as Line would, at once; the pen ends at the last one's end point.
  // Throws nothing.
  void Lines(std::span<const platform::LineSegment> lines) noexcept {
    if (lines.empty()) return;
    device_.DrawCanvasLines(lines, pen_);
    pen_pos_ = lines.back().to;
  }

 private:
  TCanvasDevice& device_;
  TPen pen_;
  platform::Point pen_pos_;
};
