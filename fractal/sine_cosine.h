// The sine and cosine of one angle, which the formats compute together.
#pragma once

namespace fractal {

template <class Real>
struct SineCosine {
  Real sin;
  Real cos;
};

}  // namespace fractal
