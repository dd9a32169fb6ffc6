// The one drawing operation the figure needs from whatever it draws on.
#pragma once

#include <cstdint>

namespace fractal {

class LineSurface {
 public:
  virtual ~LineSurface() = default;

  // Draws from (x1, y1) up to but not including (x2, y2) with the surface's current pen;
  // afterwards the pen position is (x2, y2).
  virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
};

}  // namespace fractal
