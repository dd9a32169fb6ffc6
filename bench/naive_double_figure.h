// The floor that the figure's benchmarks measure the program against: the figure computed
// naively in plain double, as the drawing steps read, with a sine and a cosine at every
// vertex of every pentagon and star and nothing remembered between them. It gets some end
// points wrong (double is not the figure's number format) and is kept apart from the
// program's code, so that a change to the program cannot move its floor.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "fractal/line_surface.h"

namespace figure_bench {

class NaiveDoubleFigure {
 public:
  explicit NaiveDoubleFigure(fractal::LineSurface& surface)
      : surface_(surface), cos_pi_5_(std::cos(kPi / 5)) {
    for (int k = 0; k < 6; ++k) vertex_angles_[k] = ((k * kPi) * 2) / 5;
  }

  void FractalClick() { Star(4, 300.0, 250.0, 85.0, kPi / 2); }

 private:
  static constexpr double kPi = std::numbers::pi;

  struct Direction {
    double sin;
    double cos;
  };
  using Directions = std::array<Direction, 6>;

  Directions DirectionsOf(double phi) const {
    Directions directions;
    for (int k = 0; k < 6; ++k) {
      const double a = vertex_angles_[k] + phi;
      directions[k] = {std::sin(a), std::cos(a)};
    }
    return directions;
  }

  [[gnu::noinline]] void Star(std::int32_t n, double x, double y, double r, double phi) {
    const double d = cos_pi_5_ * (r * 2);
    const double s = r / (cos_pi_5_ * 2 + 1);
    const Directions around = DirectionsOf(phi);
    const double turned = phi + kPi;
    for (int i = 0; i < 5; ++i) {
      const double cx = x - around[i].cos * d;
      const double cy = y - around[i].sin * d;
      Pentagon(cx, cy, r, vertex_angles_[i] + turned);
      if (n > 0) Star(n - 1, cx, cy, s, (((2 * i + 1) * kPi) * 2) / 10 + turned);
    }
    Pentagon(x, y, r, phi);
    if (n > 0) Star(n - 1, x, y, s, turned);
  }

  [[gnu::noinline]] void Pentagon(double x, double y, double r, double phi) {
    const Directions directions = DirectionsOf(phi);
    std::array<std::int32_t, 6> px;
    std::array<std::int32_t, 6> py;
    for (int k = 0; k < 6; ++k) {
      px[k] = static_cast<std::int32_t>(std::lrint(x + directions[k].cos * r));
      py[k] = static_cast<std::int32_t>(std::lrint(y + directions[k].sin * r));
    }
    for (int k = 0; k < 5; ++k) surface_.Line(px[k], py[k], px[k + 1], py[k + 1]);
  }

  fractal::LineSurface& surface_;
  const double cos_pi_5_;
  std::array<double, 6> vertex_angles_;
};

}  // namespace figure_bench
