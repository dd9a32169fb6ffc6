// A drawing surface that keeps the lines handed to it, in drawing order. The figure-lines
// tool, the tests and the benchmarks draw the figure into one of these.
#pragma once

#include <cstdint>
#include <vector>

#include "fractal/line_surface.h"

namespace fractal {

struct Line {
  std::int32_t x1;
  std::int32_t y1;
  std::int32_t x2;
  std::int32_t y2;

  friend bool operator==(const Line&, const Line&) = default;
};

class RecordingSurface final : public LineSurface {
 public:
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    lines_.push_back({x1, y1, x2, y2});
  }

  const std::vector<fractal::Line>& Lines() const { return lines_; }

 private:
  std::vector<fractal::Line> lines_;
};

}  // namespace fractal
