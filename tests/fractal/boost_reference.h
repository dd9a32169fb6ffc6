// Boost.Multiprecision as the independent reference for Float80: exact conversions between
// the two, Boost's correctly rounded 64-bit format, and rounding to the nearest integer.
#pragma once

#include <cstdint>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "fractal/extended_format.h"

namespace fractal_test {

// Rounds to the nearest integer, halves to even: the fraction v - floor(v) is exact in a
// binary floating-point type, so comparing it with 1/2 decides without rounding.
template <class Real>
std::int32_t RoundHalfEvenByFloor(const Real& v) {
  const Real whole = floor(v);
  const Real fraction = v - whole;
  auto result = static_cast<std::int32_t>(whole);
  if (fraction > Real(0.5) || (fraction == Real(0.5) && result % 2 != 0)) ++result;
  return result;
}

}  // namespace fractal_test

#if PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED

namespace fractal_test {

// Wide enough to hold every sum, difference and product of the tests' operands exactly
// (exponents at most 380 apart), and a quotient to far more bits than rounding it needs
// (a quotient of two 64-bit significands is never a tie). Boost's own 64-bit format is not
// the reference: its subtraction misrounds when the exponents are 65 apart (Boost 1.74).
using BoostExact = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<448, boost::multiprecision::digit_base_2>,
    boost::multiprecision::et_off>;

// The exact value of a finite Float80 in a Boost binary float of at least 64 bits.
template <class Big>
Big ToBoost(fractal::Float80 v) {
  const auto exponent =
      fractal::Float80::kBias + 63 - (v.BiasedExponent() == 0 ? 1 : v.BiasedExponent());
  Big result = ldexp(Big(v.Significand()), -exponent);
  return v.Negative() ? Big(-result) : result;
}

// A nonzero Boost value rounded to a 64-bit significand, to nearest, ties to even, in the
// normal range: the integer part of its scaled significand, and the rest against one half.
template <class Big>
fractal::Float80 RoundToFloat80(const Big& v) {
  int exponent = 0;
  const Big scaled = ldexp(frexp(abs(v), &exponent), 64);  // in [2^63, 2^64)
  const Big whole = floor(scaled);
  const Big rest = scaled - whole;
  auto significand = static_cast<std::uint64_t>(whole);
  if (rest > Big(0.5) || (rest == Big(0.5) && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = fractal::Float80::kLeadingBit;
      ++exponent;
    }
  }
  return fractal::Float80::FromFields(v < 0, fractal::Float80::kBias + exponent - 1, significand);
}

}  // namespace fractal_test

#endif
