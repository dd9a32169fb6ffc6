// Pi, sine and cosine in Float80.
//
// Sine and cosine are computed in 128-bit fixed point and rounded once, which makes them
// correctly rounded unless the exact value lies within about 2^-105 of its own magnitude
// from a half-way point between two Float80 values. The argument is reduced modulo pi/2 by
// multiplying it with 2/pi taken to 320 bits from the right place in its binary expansion (Payne
// and Hanek's method), so the reduced angle keeps more than 120 significant bits for every finite
// argument; the reduced angle r, |r| <= pi/4, then goes through the Taylor series of sin r and cos
// r, evaluated on r^2 by Horner's rule.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "fractal/float80.h"
#include "fractal/float80_rounding.h"
#include "fractal/sine_cosine.h"
#include "fractal/two_over_pi.h"

namespace fractal {

// Pi rounded to nearest, the value of fldpi.
constexpr Float80 Float80Pi() {
  return Float80::FromFields(false, Float80::kBias + 1, 0xC90FDAA22168C235);
}

namespace float80_detail {

// A positive number m * 2^(e - 127) whose 128-bit significand m has its leading bit set.
struct Wide {
  U128 m;
  std::int32_t e;
};

inline constexpr U128 kOne = static_cast<U128>(1) << 127;  // 1.0 in the fixed point below

// The high 128 bits of a * b.
inline U128 MultiplyHigh(U128 a, U128 b) {
  constexpr U128 kLow = ~std::uint64_t{0};
  const U128 a1 = a >> 64, a0 = a & kLow, b1 = b >> 64, b0 = b & kLow;
  const U128 middle = ((a1 * b0) & kLow) + ((a0 * b1) & kLow) + ((a0 * b0) >> 64);
  return a1 * b1 + ((a1 * b0) >> 64) + ((a0 * b1) >> 64) + (middle >> 64);
}

// a * b for a, b <= 1 in fixed point with 127 fraction bits (1.0 is kOne), up to three
// units of 2^-127 below the exact product: the product of the two low halves is left out.
inline U128 MultiplyFixed(U128 a, U128 b) {
  constexpr U128 kLow = ~std::uint64_t{0};
  const U128 a1 = a >> 64, a0 = a & kLow, b1 = b >> 64, b0 = b & kLow;
  return (a1 * b1 + ((a1 * b0) >> 64) + ((a0 * b1) >> 64)) << 1;
}

inline Wide Normalize(U128 m, std::int32_t e) {
  const int shift = CountLeadingZeros(m);
  return {m << shift, e - shift};
}

// pi/2 as a 128-bit significand, 1.5707... * 2^127, truncated.
inline constexpr U128 kHalfPi = (static_cast<U128>(0xC90FDAA22168C234) << 64) | 0xC4C6628B80DC1CD1;

// 1/n! in the fixed point with 127 fraction bits, rounded to nearest.
constexpr U128 InverseFactorial(int n) {
  U128 factorial = 1;
  for (int i = 2; i <= n; ++i) factorial *= static_cast<U128>(i);
  return (kOne + factorial / 2) / factorial;
}

// Enough terms for the series' remainder to stay below 2^-110 at |r| = pi/4.
inline constexpr int kTerms = 14;

// sin r = r (1/1! - r^2/3! + r^4/5! - ...) and 1 - cos r = r^2 (1/2! - r^2/4! + r^4/6! - ...)
template <int kOffset>
constexpr std::array<U128, kTerms> SeriesCoefficients() {
  std::array<U128, kTerms> c{};
  for (int k = 0; k < kTerms; ++k)
    c[static_cast<std::size_t>(k)] = InverseFactorial(2 * k + kOffset);
  return c;
}
inline constexpr std::array<U128, kTerms> kSineSeries = SeriesCoefficients<1>();
inline constexpr std::array<U128, kTerms> kVersineSeries = SeriesCoefficients<2>();

// A reduced angle: the argument is quadrant * pi/2 + r (mod 2 pi), |r| <= pi/4 (a little
// more when the argument is below 1/2 and needs no reduction).
struct Reduced {
  Wide magnitude;  // |r|; m == 0 when r == 0
  bool negative;
  unsigned quadrant;
};

// Bits [position, position + 64) of the little-endian words, zero beyond them.
template <std::size_t kWords>
std::uint64_t BitsAt(const std::array<std::uint64_t, kWords>& words, std::int32_t position) {
  const auto word = static_cast<std::size_t>(position / 64);
  const auto offset = static_cast<unsigned>(position % 64);
  const std::uint64_t low = word < kWords ? words[word] >> offset : 0;
  const std::uint64_t high =
      word + 1 < kWords && offset != 0 ? words[word + 1] << (64 - offset) : 0;
  return low | high;
}

// Reduces a positive finite x = significand * 2^q (q = exponent - bias - 63) for x >= 1/2.
inline Reduced ReduceLarge(std::uint64_t significand, std::int32_t q) {
  // x * 2/pi, from the word of 2/pi whose bits make x * 2/pi a multiple of 4 above it: five
  // words times the significand, with the binary point at bit `point` of the product.
  constexpr std::size_t kWindow = 5;
  const std::int32_t first = q >= 2 ? (q - 2) / 64 : 0;
  static_assert(sizeof(kTwoOverPiWords) / sizeof(kTwoOverPiWords[0]) >=
                (Float80::kMaxExponent - 1 - Float80::kBias - 63 - 2) / 64 + kWindow);
  std::array<std::uint64_t, kWindow + 1> product{};
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < kWindow; ++i) {
    const U128 term = static_cast<U128>(significand) *
                          kTwoOverPiWords[static_cast<std::size_t>(first) + kWindow - 1 - i] +
                      carry;
    product[i] = static_cast<std::uint64_t>(term);
    carry = static_cast<std::uint64_t>(term >> 64);
  }
  product[kWindow] = carry;
  const std::int32_t point = 64 * (first + static_cast<std::int32_t>(kWindow)) - q;

  // Two bits above the point (the quadrant) and 190 below it (the fraction).
  constexpr std::uint64_t kFractionTop = (std::uint64_t{1} << 62) - 1;
  const std::uint64_t top = BitsAt(product, point - 62);
  std::uint64_t f2 = top & kFractionTop;
  U128 low = (static_cast<U128>(BitsAt(product, point - 126)) << 64) | BitsAt(product, point - 190);
  unsigned quadrant = static_cast<unsigned>(top >> 62);
  const bool negative = (f2 >> 61) != 0;  // fraction >= 1/2: r = (fraction - 1) pi/2
  if (negative) {
    ++quadrant;
    // 2^190 - fraction, the magnitude of fraction - 1.
    f2 = (0 - f2 - (low != 0 ? 1 : 0)) & kFractionTop;
    low = 0 - low;
  }
  // The fraction's leading 128 bits: |fraction| = m * 2^(e - 127).
  Wide fraction;
  if (f2 != 0) {
    const int shift = std::countl_zero(f2);  // at least 2
    const U128 m = (((static_cast<U128>(f2) << 64) | (low >> 64)) << shift) |
                   (static_cast<std::uint64_t>(low) >> (64 - shift));
    fraction = {m, 1 - shift};
  } else if (low != 0) {
    fraction = Normalize(low, -63);
  } else {
    return {{0, 0}, false, quadrant & 3};
  }
  // r = fraction * pi/2.
  const Wide r = Normalize(MultiplyHigh(fraction.m, kHalfPi), fraction.e + 1);
  return {r, negative, quadrant & 3};
}

inline Reduced Reduce(const Unpacked& x) {
  const std::int32_t unbiased = x.exponent - Float80::kBias;
  if (unbiased < -1) return {{static_cast<U128>(x.significand) << 64, unbiased}, false, 0};
  return ReduceLarge(x.significand, unbiased - 63);
}

// The series on z = r^2 in fixed point by Horner's rule. Every partial sum is positive and
// at most its own coefficient, so the unsigned arithmetic cannot wrap.
inline U128 Series(const std::array<U128, kTerms>& coefficients, U128 z) {
  U128 sum = coefficients[kTerms - 1];
  for (std::size_t k = kTerms - 1; k-- > 0;) sum = coefficients[k] - MultiplyFixed(z, sum);
  return sum;
}

// r^2 in fixed point; it vanishes below 2^-127.
inline U128 SquareFixed(const Wide& r) {
  const std::int32_t shift = -(2 * r.e + 1);
  return shift >= 128 ? 0 : MultiplyHigh(r.m, r.m) >> shift;
}

// sin r for 0 < r <= pi/4 (and a little more).
inline Wide SineOfReduced(const Wide& r) {
  // r * factor = m * factor * 2^(e - 254)
  return Normalize(MultiplyHigh(r.m, Series(kSineSeries, SquareFixed(r))), r.e + 1);
}

// cos r for 0 < r <= pi/4, as 1 - r^2 (1/2! - ...): the product is formed with its own
// exponent and subtracted from 1 in 256 bits, so that the cosine of a small angle keeps all
// the bits of r^2 / 2, which may lie right next to a half-way point (at r near 2^-32).
inline Wide CosineOfReduced(const Wide& r) {
  const Wide square = Normalize(MultiplyHigh(r.m, r.m), 2 * r.e + 1);
  const Wide versine =
      Normalize(MultiplyHigh(square.m, Series(kVersineSeries, SquareFixed(r))), square.e + 1);
  // 1 - versine as a 256-bit fraction, 1 = 2^255: versine = m * 2^(128 - shift) there.
  const std::int32_t shift = -versine.e;  // at least 2: the versine is below 0.3
  U128 high;
  U128 low;
  if (shift < 128) {
    high = versine.m >> shift;
    low = versine.m << (128 - shift);
  } else {
    high = 0;
    low = ShiftRightSticky(versine.m, shift - 128);
  }
  const U128 difference_low = 0 - low;
  const U128 difference_high = kOne - high - (low != 0 ? 1 : 0);  // in [0.7, 1) * 2^127
  // Normalized: one bit up from the low half, the rest of it kept as a sticky bit.
  const U128 m =
      (difference_high << 1) | (difference_low >> 127) | ((difference_low << 1) != 0 ? 1 : 0);
  return {m, -1};
}

// Rounds sign * m * 2^(e - 127) to Float80.
inline Float80 Round(bool negative, const Wide& v) {
  if (v.m == 0) return Float80::FromFields(negative, 0, 0);
  return RoundAndPack(negative, v.e + Float80::kBias, v.m);
}

}  // namespace float80_detail

// Out of line: a long computation, kept from crowding the code that calls it.
[[gnu::noinline]] inline SineCosine<Float80> Float80SinCos(Float80 a) {
  using namespace float80_detail;
  if (a.IsNaN()) {
    const Float80 quiet = PropagateNaN(a, a);
    return {quiet, quiet};
  }
  if (a.IsInfinity()) return {Float80::DefaultNaN(), Float80::DefaultNaN()};
  if (a.IsZero()) return {a, Float80(1)};

  const Reduced reduced = Reduce(Unpack(a));
  const Wide& r = reduced.magnitude;
  const Wide sin_r = r.m == 0 ? r : SineOfReduced(r);
  const Wide cos_r = r.m == 0 ? Wide{kOne, 0} : CosineOfReduced(r);

  // sin(q pi/2 + r) and cos(q pi/2 + r) by quadrant, then sin(-x) = -sin x.
  const bool r_negative = reduced.negative;
  Float80 sine;
  Float80 cosine_result;
  switch (reduced.quadrant) {
    case 0:
      sine = Round(r_negative, sin_r);
      cosine_result = Round(false, cos_r);
      break;
    case 1:
      sine = Round(false, cos_r);
      cosine_result = Round(!r_negative, sin_r);
      break;
    case 2:
      sine = Round(!r_negative, sin_r);
      cosine_result = Round(true, cos_r);
      break;
    default:
      sine = Round(true, cos_r);
      cosine_result = Round(r_negative, sin_r);
      break;
  }
  return {a.Negative() ? -sine : sine, cosine_result};
}

}  // namespace fractal
