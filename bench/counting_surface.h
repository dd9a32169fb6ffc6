// A drawing surface that only counts the lines and sums their coordinates, so that the
// benchmarks time the figure and not a growing list of its lines (and the compiler cannot
// drop the work).
#pragma once

#include <cstdint>

#include "fractal/line_surface.h"

namespace figure_bench {

class CountingSurface final : public fractal::LineSurface {
 public:
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    ++lines_;
    sum_ += static_cast<std::uint32_t>(x1 + y1 + x2 + y2);
  }

  std::uint64_t lines() const { return lines_; }
  std::uint32_t sum() const { return sum_; }

 private:
  std::uint64_t lines_ = 0;
  std::uint32_t sum_ = 0;
};

}  // namespace figure_bench
