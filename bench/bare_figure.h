// The figure as the bare clients (the floors of the program's benchmarks) draw it: worked out
// naively in plain double, sine and cosine at every vertex, each line handed on as soon as it
// is known, so that nothing of the figure stays in memory. Its lines differ from the program's
// in a few end points; for a floor that does not matter.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace bare_figure {

inline constexpr double kPi = std::numbers::pi;

// Calls line(x1, y1, x2, y2) with ints for each of the figure's 46650 lines, in order.
template <typename Line>
class Figure {
 public:
  explicit Figure(Line line) : line_(line) {}

  void Draw() const { Star(4, 300.0, 250.0, 85.0, kPi / 2); }

 private:
  void Pentagon(double x, double y, double r, double phi) const {
    std::array<int, 12> vertex{};
    for (int k = 0; k < 6; ++k) {
      const double a = k * kPi * 2 / 5 + phi;
      vertex[2 * k] = static_cast<int>(std::lrint(x + std::cos(a) * r) + 8);
      vertex[2 * k + 1] = static_cast<int>(std::lrint(y + std::sin(a) * r) + 8);
    }
    for (int k = 0; k < 5; ++k) {
      line_(vertex[2 * k], vertex[2 * k + 1], vertex[2 * k + 2], vertex[2 * k + 3]);
    }
  }

  void Star(int n, double x, double y, double r, double phi) const {
    const double d = std::cos(kPi / 5) * r * 2;
    const double s = r / (std::cos(kPi / 5) * 2 + 1);
    for (int i = 0; i < 5; ++i) {
      const double t = i * kPi * 2 / 5;
      const double cx = x - std::cos(t + phi) * d;
      const double cy = y - std::sin(t + phi) * d;
      Pentagon(cx, cy, r, t + phi + kPi);
      if (n > 0) Star(n - 1, cx, cy, s, (2 * i + 1) * kPi * 2 / 10 + phi + kPi);
    }
    Pentagon(x, y, r, phi);
    if (n > 0) Star(n - 1, x, y, s, phi + kPi);
  }

  Line line_;
};

}  // namespace bare_figure
