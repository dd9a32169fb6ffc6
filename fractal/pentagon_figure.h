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
#include "fractal/memo_table.h"

namespace fractal {

// `Memo` keeps what a drawing call works out from an angle and a radius alone (memo_table.h):
// MemoTable works each out once per call, NoMemo, for comparison, every time.
template <FigureFormat Format, template <class> class Memo = MemoTable>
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
  // The sine and cosine of the angle of each vertex, (k pi 2) / 5 + phi for k = 0 to 5.
  using Directions = std::array<SineCosine<Real>, 6>;

  // The vertex offsets X(k) and Y(k) of a pentagon of radius r at angle phi, as doubles.
  struct Offsets {
    std::array<double, 6> x;
    std::array<double, 6> y;
  };

  // What a star of radius r at angle phi hands on to its pentagons and copies, apart from its
  // centre: outer pentagon i lies at (x - along_x[i], y - along_y[i]).
  struct Steps {
    std::array<Real, 5> along_x;           // cos(t + phi) d, for t = (i pi 2) / 5
    std::array<Real, 5> along_y;           // sin(t + phi) d
    std::array<double, 5> pentagon_angle;  // t + (phi + pi)
    std::array<double, 5> copy_angle;      // (((2 i + 1) pi) 2) / 10 + (phi + pi)
    double central_copy_angle;             // phi + pi
    double copy_radius;                    // s
  };

  // One drawing call: the values that every star and pentagon of it shares, worked out once,
  // and what it works out from an angle and a radius alone. It is made and gone inside the
  // call's Scope; nothing is kept from one call to the next. Out of line, so that none of its
  // arithmetic can be moved outside the Scope.
  class Drawing {
   public:
    [[gnu::noinline]] explicit Drawing(LineSurface& surface)
        : surface_(surface),
          pi_(Format::Pi()),
          cos_pi_5_(Format::Cos(pi_ / 5)),
          vertex_angles_(VertexAnglesOf(pi_)),
          copy_angles_(CopyAnglesOf(pi_)) {}

    [[gnu::noinline]] void Star(std::int32_t n, double x, double y, double r, double phi) {
      const auto& steps = steps_.Of({phi, r}, [&] { return StepsOf(r, phi); });
      for (std::size_t i = 0; i < 5; ++i) {
        const double cx = static_cast<double>(Real(x) - steps.along_x[i]);
        const double cy = static_cast<double>(Real(y) - steps.along_y[i]);
        Pentagon(cx, cy, r, steps.pentagon_angle[i]);
        if (n > 0) Star(n - 1, cx, cy, steps.copy_radius, steps.copy_angle[i]);
      }
      Pentagon(x, y, r, phi);
      if (n > 0) Star(n - 1, x, y, steps.copy_radius, steps.central_copy_angle);
    }

    [[gnu::noinline]] void Pentagon(double x, double y, double r, double phi) {
      const auto& offsets = offsets_.Of({phi, r}, [&] { return OffsetsOf(r, phi); });
      // Each vertex is rounded once; line k runs from vertex k to vertex k + 1.
      std::array<std::int32_t, 6> px;
      std::array<std::int32_t, 6> py;
      for (std::size_t k = 0; k < 6; ++k) {
        px[k] = Format::RoundSumHalfEven(x, offsets.x[k]);
        py[k] = Format::RoundSumHalfEven(y, offsets.y[k]);
      }
      for (std::size_t k = 0; k < 5; ++k) surface_.Line(px[k], py[k], px[k + 1], py[k + 1]);
    }

   private:
    // A reference into the table, or with NoMemo the value itself.
    decltype(auto) DirectionsOf(double phi) {
      return directions_.Of({phi, 0.0}, [&] {
        // Vertex 5 has its own angle, 2 pi + phi; it is not copied from vertex 0.
        Directions directions;
        for (std::size_t k = 0; k < 6; ++k) {
          directions[k] = Format::SinCos(vertex_angles_[k] + Real(phi));
        }
        return directions;
      });
    }

    // Every product is rounded and stored before the first is read back.
    [[gnu::noinline]] Offsets OffsetsOf(double r, double phi) {
      const auto& directions = DirectionsOf(phi);
      Offsets offsets;
      for (std::size_t k = 0; k < 6; ++k) {
        offsets.x[k] = static_cast<double>(directions[k].cos * Real(r));
        offsets.y[k] = static_cast<double>(directions[k].sin * Real(r));
      }
      return offsets;
    }

    // The direction of outer pentagon i is that of vertex i of the central one.
    [[gnu::noinline]] Steps StepsOf(double r, double phi) {
      const auto& around = DirectionsOf(phi);
      Steps steps;
      // Twice the apothem: the distance to the centre of each outer pentagon.
      const double d = static_cast<double>(cos_pi_5_ * (Real(r) * 2));
      steps.copy_radius = static_cast<double>(Real(r) / (cos_pi_5_ * 2 + 1));
      const Real turned = Real(phi) + pi_;
      for (std::size_t i = 0; i < 5; ++i) {
        steps.along_x[i] = around[i].cos * Real(d);
        steps.along_y[i] = around[i].sin * Real(d);
        steps.pentagon_angle[i] = static_cast<double>(vertex_angles_[i] + turned);
        steps.copy_angle[i] = static_cast<double>(copy_angles_[i] + turned);
      }
      steps.central_copy_angle = static_cast<double>(turned);
      return steps;
    }

    // (k pi 2) / 5 for k = 0 to 5: the angle of vertex k from vertex 0, and of outer pentagon
    // k from the central one.
    static std::array<Real, 6> VertexAnglesOf(const Real& pi) {
      std::array<Real, 6> angles;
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
    const std::array<Real, 6> vertex_angles_;
    const std::array<Real, 5> copy_angles_;
    Memo<Directions> directions_;
    Memo<Offsets> offsets_;
    Memo<Steps> steps_;
  };

  LineSurface& surface_;
};

using ProgramFigure = PentagonFigure<ProgramFormat>;

}  // namespace fractal
