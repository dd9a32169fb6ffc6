// The figure's algorithm in plain double arithmetic: the speed floor the benchmarks measure
// the extended formats against, and the contrast the tests show the extended format's
// exact halves with. The program never uses it: it rounds some end points differently.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "fractal/extended_format.h"

namespace figure_support {

struct PlainDouble {
  using Real = double;
  struct Scope {};

  static Real Pi() { return std::numbers::pi; }
  static Real Sin(Real a) { return std::sin(a); }
  static Real Cos(Real a) { return std::cos(a); }
  static fractal::SineCosine<Real> SinCos(Real a) { return {std::sin(a), std::cos(a)}; }
  // In the default rounding mode, to nearest with ties to even.
  static std::int32_t RoundHalfEven(Real v) { return static_cast<std::int32_t>(std::lrint(v)); }
  static std::int32_t RoundSumHalfEven(double a, double b) { return RoundHalfEven(a + b); }
};

}  // namespace figure_support
