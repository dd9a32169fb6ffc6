// The figure: a regular pentagon with five mirror images around it, each of the six holding a
// copy of the whole figure scaled by 1 / (1 + 2 cos 36 deg), four levels deep. These are the
// main window's three drawing operations; TForm1 forwards FractalClick, Draw_Star and
// Draw_Pentagon to an object of this class.
//
// Every step is evaluated in Format::Real, in the order and grouping written here. A value is
// rounded to double exactly where it is stored or handed to a call: each such place is a
// static_cast<double>. An end point is the sum of two doubles in Format::Real, rounded to the
// nearest pixel with halves to even.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fractal/extended_format.h"
#include "fractal/line_surface.h"

namespace fractal {

template <class Format>
class PentagonFigure {
 public:
  using Real = typename Format::Real;

  explicit PentagonFigure(LineSurface& surface) : surface_(surface) {}

  // The button's click: the whole figure, depth 4, centred on (300, 250), radius 85, vertex 0
  // pointing straight down.
  void FractalClick() {
    [[maybe_unused]] const typename Format::Scope scope;
    StarAt(4, 300.0, 250.0, 85.0, static_cast<double>(Format::Pi() / 2));
  }

  // Six pentagons of radius r at and around (x, y) and, while n > 0, six copies of the
  // figure of depth n - 1 inside them.
  void Draw_Star(std::int32_t n, double x, double y, double r, double phi) {
    [[maybe_unused]] const typename Format::Scope scope;
    StarAt(n, x, y, r, phi);
  }

  // The outline of the regular pentagon with centre (x, y), circumradius r and vertex 0 in
  // the direction phi.
  void Draw_Pentagon(double x, double y, double r, double phi) {
    [[maybe_unused]] const typename Format::Scope scope;
    PentagonAt(x, y, r, phi);
  }

 private:
  // Out of line so that none of their arithmetic can be moved outside the caller's Scope.
  [[gnu::noinline]] void StarAt(std::int32_t n, double x, double y, double r, double phi) {
    const Real pi = Format::Pi();
    // Twice the apothem: the distance to the centre of each outer pentagon.
    const double d = static_cast<double>(Format::Cos(pi / 5) * (Real(r) * 2));
    const double s = static_cast<double>(Real(r) / (Format::Cos(pi / 5) * 2 + 1));
    for (std::int32_t i = 0; i < 5; ++i) {
      const Real t = ((i * pi) * 2) / 5;
      const SineCosine<Real> direction = Format::SinCos(t + Real(phi));
      const double cx = static_cast<double>(Real(x) - direction.cos * Real(d));
      const double cy = static_cast<double>(Real(y) - direction.sin * Real(d));
      PentagonAt(cx, cy, r, static_cast<double>(t + (Real(phi) + pi)));
      if (n > 0) {
        StarAt(n - 1, cx, cy, s,
               static_cast<double>((((2 * i + 1) * pi) * 2) / 10 + (Real(phi) + pi)));
      }
    }
    PentagonAt(x, y, r, phi);
    if (n > 0) StarAt(n - 1, x, y, s, static_cast<double>(Real(phi) + pi));
  }

  [[gnu::noinline]] void PentagonAt(double x, double y, double r, double phi) {
    const Real pi = Format::Pi();
    // Vertex 5 has its own angle, 2 pi + phi; it is not copied from vertex 0.
    std::array<double, 6> x_offset;
    std::array<double, 6> y_offset;
    for (std::int32_t k = 0; k < 6; ++k) {
      const Real a = ((k * pi) * 2) / 5 + Real(phi);
      const SineCosine<Real> direction = Format::SinCos(a);
      x_offset[k] = static_cast<double>(direction.cos * Real(r));
      y_offset[k] = static_cast<double>(direction.sin * Real(r));
    }
    // Each vertex is rounded once; line k runs from vertex k to vertex k + 1.
    std::array<std::int32_t, 6> px;
    std::array<std::int32_t, 6> py;
    for (std::size_t k = 0; k < 6; ++k) {
      px[k] = Format::RoundHalfEven(Real(x) + Real(x_offset[k]));
      py[k] = Format::RoundHalfEven(Real(y) + Real(y_offset[k]));
    }
    for (std::size_t k = 0; k < 5; ++k) surface_.Line(px[k], py[k], px[k + 1], py[k + 1]);
  }

  LineSurface& surface_;
};

using ProgramFigure = PentagonFigure<ProgramFormat>;

}  // namespace fractal
