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

#include "fractal/direction_table.h"
#include "fractal/extended_format.h"
#include "fractal/line_surface.h"

namespace fractal {

// `Directions` gives each pentagon angle's vertex directions (direction_table.h): the table
// that works each out once per drawing call, or, for comparison, DirectDirections.
template <class Format, template <class> class Directions = DirectionTable>
class PentagonFigure {
 public:
  using Real = typename Format::Real;

  explicit PentagonFigure(LineSurface& surface) : surface_(surface) {}

  // The button's click: the whole figure, depth 4, centred on (300, 250), radius 85, vertex 0
  // pointing straight down.
  void FractalClick() {
    [[maybe_unused]] const typename Format::Scope scope;
    Drawing(surface_).Star(4, 300.0, 250.0, 85.0, static_cast<double>(Format::Pi() / 2));
  }

  // Six pentagons of radius r at and around (x, y) and, while n > 0, six copies of the
  // figure of depth n - 1 inside them.
  void Draw_Star(std::int32_t n, double x, double y, double r, double phi) {
    [[maybe_unused]] const typename Format::Scope scope;
    Drawing(surface_).Star(n, x, y, r, phi);
  }

  // The outline of the regular pentagon with centre (x, y), circumradius r and vertex 0 in
  // the direction phi.
  void Draw_Pentagon(double x, double y, double r, double phi) {
    [[maybe_unused]] const typename Format::Scope scope;
    Drawing(surface_).Pentagon(x, y, r, phi);
  }

 private:
  // One drawing call: the values that every star and pentagon of it shares, worked out once,
  // and the directions of its angles. It is made and gone inside the call's Scope; nothing is
  // kept from one call to the next. Out of line, so that none of its arithmetic can be moved
  // outside the Scope.
  class Drawing {
   public:
    [[gnu::noinline]] explicit Drawing(LineSurface& surface)
        : surface_(surface),
          pi_(Format::Pi()),
          cos_pi_5_(Format::Cos(pi_ / 5)),
          vertex_angles_(VertexAnglesOf(pi_)),
          copy_angles_(CopyAnglesOf(pi_)),
          directions_(vertex_angles_) {}

    [[gnu::noinline]] void Star(std::int32_t n, double x, double y, double r, double phi) {
      // Twice the apothem: the distance to the centre of each outer pentagon.
      const double d = static_cast<double>(cos_pi_5_ * (Real(r) * 2));
      const double s = static_cast<double>(Real(r) / (cos_pi_5_ * 2 + 1));
      // The direction of outer pentagon i is that of vertex i of the central one.
      const auto& around = directions_.Of(phi);
      const Real turned = Real(phi) + pi_;
      for (std::size_t i = 0; i < 5; ++i) {
        const double cx = static_cast<double>(Real(x) - around[i].cos * Real(d));
        const double cy = static_cast<double>(Real(y) - around[i].sin * Real(d));
        Pentagon(cx, cy, r, static_cast<double>(vertex_angles_[i] + turned));
        if (n > 0) Star(n - 1, cx, cy, s, static_cast<double>(copy_angles_[i] + turned));
      }
      Pentagon(x, y, r, phi);
      if (n > 0) Star(n - 1, x, y, s, static_cast<double>(turned));
    }

    [[gnu::noinline]] void Pentagon(double x, double y, double r, double phi) {
      // Vertex 5 has its own angle, 2 pi + phi; it is not copied from vertex 0.
      const auto& directions = directions_.Of(phi);
      std::array<double, 6> x_offset;
      std::array<double, 6> y_offset;
      for (std::size_t k = 0; k < 6; ++k) {
        x_offset[k] = static_cast<double>(directions[k].cos * Real(r));
        y_offset[k] = static_cast<double>(directions[k].sin * Real(r));
      }
      // Each vertex is rounded once; line k runs from vertex k to vertex k + 1.
      std::array<std::int32_t, 6> px;
      std::array<std::int32_t, 6> py;
      for (std::size_t k = 0; k < 6; ++k) {
        px[k] = RoundSumHalfEven<Format>(x, x_offset[k]);
        py[k] = RoundSumHalfEven<Format>(y, y_offset[k]);
      }
      for (std::size_t k = 0; k < 5; ++k) surface_.Line(px[k], py[k], px[k + 1], py[k + 1]);
    }

   private:
    // (k pi 2) / 5 for k = 0 to 5: the angle of vertex k from vertex 0, and of outer pentagon
    // k from the central one.
    static VertexAngles<Format> VertexAnglesOf(const Real& pi) {
      VertexAngles<Format> angles;
      for (std::int32_t k = 0; k < 6; ++k) angles[k] = ((k * pi) * 2) / 5;
      return angles;
    }
    // (((2 i + 1) pi) 2) / 10 for i = 0 to 4: the turn of the copy inside outer pentagon i.
    static std::array<Real, 5> CopyAnglesOf(const Real& pi) {
      std::array<Real, 5> angles;
      for (std::int32_t i = 0; i < 5; ++i) angles[i] = (((2 * i + 1) * pi) * 2) / 10;
      return angles;
    }

    LineSurface& surface_;
    const Real pi_;
    const Real cos_pi_5_;
    const VertexAngles<Format> vertex_angles_;
    const std::array<Real, 5> copy_angles_;
    Directions<Format> directions_;
  };

  LineSurface& surface_;
};

using ProgramFigure = PentagonFigure<ProgramFormat>;

}  // namespace fractal
