// Float80's addition, subtraction, multiplication and division, correctly rounded to nearest,
// ties to even. Each operation takes a short way when both operands are normal and the
// result stays normal, which is every operation of the figure; zeros, subnormals, infinities
// and NaN go the long way, out of line.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "fractal/float80.h"
#include "fractal/float80_rounding.h"

namespace fractal {
namespace float80_detail {

// Rounds significand + rest / 2^64 (the leading bit of significand set) to the format
// where the exponent is below 1 or overflows: IEEE 754's gradual underflow to subnormals,
// and infinity above the largest finite value.
[[gnu::cold, gnu::noinline]] inline Float80 RoundAndPackOutOfRange(bool negative,
                                                                   std::int32_t exponent,
                                                                   std::uint64_t significand,
                                                                   std::uint64_t rest) {
  if (exponent >= Float80::kMaxExponent) return Float80::Infinity(negative);
  if (exponent <= 0) {
    // Subnormal: the significand is shifted to the exponent of the smallest normal, whose
    // encoding has the exponent field 0 and the leading bit clear.
    const ShiftedRight shifted = ShiftRightSticky(significand, rest, 1 - exponent);
    significand = shifted.high;
    rest = shifted.low;
    exponent = 0;
  }
  const std::uint64_t increment = RoundingIncrement(significand, rest);
  significand += increment;
  if (increment != 0 && significand == 0) {
    significand = Float80::kLeadingBit;
    ++exponent;
    if (exponent == Float80::kMaxExponent) return Float80::Infinity(negative);
  } else if (increment != 0 && exponent == 0 && significand == Float80::kLeadingBit) {
    exponent = 1;  // rounded up to the smallest normal
  }
  return Float80::FromFields(negative, exponent, significand);
}

// Rounds significand + rest / 2^64 (the leading bit of significand set) to the format.
// Out of line: inlined into each operation, it made the figure slower, not faster.
[[gnu::noinline]] inline Float80 RoundAndPack(bool negative, std::int32_t exponent,
                                              std::uint64_t significand, std::uint64_t rest) {
  if (exponent < 1 || exponent >= Float80::kMaxExponent - 1) [[unlikely]] {
    return RoundAndPackOutOfRange(negative, exponent, significand, rest);
  }
  const std::uint64_t increment = RoundingIncrement(significand, rest);
  significand += increment;
  if (increment != 0 && significand == 0) [[unlikely]] {
    significand = Float80::kLeadingBit;  // carried out: 2^64 is 2^63 at the next exponent
    ++exponent;
  }
  return Float80::FromFields(negative, exponent, significand);
}

// Rounds a 128-bit significand (leading bit set) with the given biased exponent.
inline Float80 RoundAndPack(bool negative, std::int32_t exponent, U128 significand) {
  return RoundAndPack(negative, exponent, static_cast<std::uint64_t>(significand >> 64),
                      static_cast<std::uint64_t>(significand));
}

// A quiet NaN for an operation with a NaN operand: the first NaN operand, quieted.
inline Float80 PropagateNaN(Float80 a, Float80 b) {
  const Float80 nan = a.IsNaN() ? a : b;
  return Float80::FromFields(nan.Negative(), Float80::kMaxExponent,
                             nan.Significand() | Float80::kQuietBit);
}

inline Unpacked UnpackNormal(Float80 v) {
  return {v.Negative(), v.BiasedExponent(), v.Significand()};
}

// The larger magnitude with 63 bits below its significand and one free bit above for a
// carry, and the smaller one shifted to it: exactly when the exponents are less than 64
// apart, else with the bits shifted out kept as a sticky bit. Only a subtraction of
// operands at most one apart cancels more than one bit, and that loses nothing. Adding and
// subtracting are one path, without a branch on the signs: the signs of the figure's sums
// follow no pattern that a branch predictor could learn.
inline Float80 AddOrdered(const Unpacked& x, const Unpacked& y) {
  const std::int32_t apart = x.exponent - y.exponent;
  const U128 larger = static_cast<U128>(x.significand) << 63;
  const U128 smaller = apart < 64 ? static_cast<U128>(y.significand) << (63 - apart)
                                  : ShiftRightSticky(static_cast<U128>(y.significand), apart - 63);
  const U128 negate = x.negative == y.negative ? 0 : ~static_cast<U128>(0);
  const U128 sum = larger + ((smaller ^ negate) - negate);
  if (sum == 0) [[unlikely]] {
    return Float80();  // exact cancellation gives +0 when rounding to nearest
  }
  const int shift = CountLeadingZeros(sum);
  return RoundAndPack(x.negative, x.exponent + 1 - shift, sum << shift);
}

// The same for exponents 2 to 63 apart, the figure's usual case, where the sum is at least
// 2^125 and needs a shift of at most two bits.
[[gnu::always_inline]] inline Float80 AddApart(const Unpacked& x, const Unpacked& y,
                                               std::int32_t apart) {
  const U128 larger = static_cast<U128>(x.significand) << 63;
  const U128 smaller = static_cast<U128>(y.significand) << (63 - apart);
  const U128 negate = x.negative == y.negative ? 0 : ~static_cast<U128>(0);
  const U128 sum = larger + ((smaller ^ negate) - negate);
  const auto high = static_cast<std::uint64_t>(sum >> 64);
  const auto low = static_cast<std::uint64_t>(sum);
  const int shift = std::countl_zero(high);
  return RoundAndPack(x.negative, x.exponent + 1 - shift,
                      (high << shift) | ((low >> 1) >> (63 - shift)), low << shift);
}

[[gnu::always_inline]] inline Float80 AddFinite(const Unpacked& a, const Unpacked& b) {
  const std::int32_t apart = a.exponent - b.exponent;
  if (apart >= 2 && apart < 64) return AddApart(a, b, apart);
  if (apart <= -2 && apart > -64) return AddApart(b, a, -apart);
  const auto magnitude = [](const Unpacked& v) {
    return (static_cast<U128>(static_cast<std::uint32_t>(v.exponent + 64)) << 64) | v.significand;
  };
  return magnitude(a) >= magnitude(b) ? AddOrdered(a, b) : AddOrdered(b, a);
}

[[gnu::noinline]] inline Float80 AddSpecial(Float80 a, Float80 b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInfinity()) {
    return b.IsInfinity() && a.Negative() != b.Negative() ? Float80::DefaultNaN() : a;
  }
  if (b.IsInfinity()) return b;
  if (b.IsZero()) {
    // x + 0 is x; of two zeros the sum is -0 only when both are -0.
    return a.IsZero() ? Float80::FromFields(a.Negative() && b.Negative(), 0, 0) : a;
  }
  if (a.IsZero()) return b;
  return AddFinite(Unpack(a), Unpack(b));
}

inline Float80 MultiplyFinite(bool negative, const Unpacked& x, const Unpacked& y) {
  // The product of two significands is 2^126 or more: its leading bit is 127 or 126, which
  // the significands decide in no pattern, so the normalization does not branch on it.
  const U128 product = static_cast<U128>(x.significand) * y.significand;
  const auto shift = static_cast<std::int32_t>(1 - (product >> 127));
  return RoundAndPack(negative, x.exponent + y.exponent - Float80::kBias + 1 - shift,
                      product << shift);
}

[[gnu::noinline]] inline Float80 MultiplySpecial(Float80 a, Float80 b) {
  const bool negative = a.Negative() != b.Negative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInfinity() || b.IsInfinity()) {
    return a.IsZero() || b.IsZero() ? Float80::DefaultNaN() : Float80::Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Float80::FromFields(negative, 0, 0);
  return MultiplyFinite(negative, Unpack(a), Unpack(b));
}

inline Float80 DivideFinite(bool negative, const Unpacked& x, const Unpacked& y) {
  // The dividend is aligned so that the quotient has exactly 64 bits; the remainder, against
  // half the divisor, decides the rounding.
  std::int32_t exponent = x.exponent - y.exponent + Float80::kBias;
  U128 dividend = static_cast<U128>(x.significand) << 63;
  if (x.significand < y.significand) {
    dividend <<= 1;
    --exponent;
  }
  const QuotientRemainder division = Divide(dividend, y.significand);
  return RoundAndPack(negative, exponent, division.quotient,
                      RestFromRemainder(division.remainder, y.significand));
}

[[gnu::noinline]] inline Float80 DivideSpecial(Float80 a, Float80 b) {
  const bool negative = a.Negative() != b.Negative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInfinity()) return b.IsInfinity() ? Float80::DefaultNaN() : Float80::Infinity(negative);
  if (b.IsInfinity()) return Float80::FromFields(negative, 0, 0);
  if (b.IsZero()) return a.IsZero() ? Float80::DefaultNaN() : Float80::Infinity(negative);
  if (a.IsZero()) return Float80::FromFields(negative, 0, 0);
  return DivideFinite(negative, Unpack(a), Unpack(b));
}

}  // namespace float80_detail

[[gnu::always_inline]] inline Float80 Float80::Add(Float80 a, Float80 b, bool subtract) {
  if (a.IsNormal() && b.IsNormal()) [[likely]] {
    return float80_detail::AddFinite(float80_detail::UnpackNormal(a),
                                     float80_detail::UnpackNormal(subtract ? -b : b));
  }
  // A NaN operand comes back as it is, not negated by the subtraction.
  if (a.IsNaN() || b.IsNaN()) return float80_detail::PropagateNaN(a, b);
  return float80_detail::AddSpecial(a, subtract ? -b : b);
}

inline Float80 operator*(Float80 a, Float80 b) {
  if (a.IsNormal() && b.IsNormal()) [[likely]] {
    return float80_detail::MultiplyFinite(a.Negative() != b.Negative(),
                                          float80_detail::UnpackNormal(a),
                                          float80_detail::UnpackNormal(b));
  }
  return float80_detail::MultiplySpecial(a, b);
}

inline Float80 operator/(Float80 a, Float80 b) {
  if (a.IsNormal() && b.IsNormal()) [[likely]] {
    return float80_detail::DivideFinite(a.Negative() != b.Negative(),
                                        float80_detail::UnpackNormal(a),
                                        float80_detail::UnpackNormal(b));
  }
  return float80_detail::DivideSpecial(a, b);
}

namespace float80_detail {

[[gnu::noinline]] inline std::int32_t RoundSumInFloat80(double a, double b) {
  return (Float80(a) + Float80(b)).RoundHalfEven();
}

}  // namespace float80_detail

// (Float80(a) + Float80(b)).RoundHalfEven(), the nearest int32_t to the sum of two doubles
// rounded to this format, halves to even.
//
// Mostly in double. Rounding to double and rounding to this format are both monotonic, and
// every half-way point between two integers in range is a double: a sum that this format
// rounds to such a point, double rounds to it too. So where s, the sum rounded to double, is
// not a half-way point, the sum rounded to this format lies strictly between the same two
// of them as s, and rounds to s's nearest integer. Halves, sums outside the short way's
// range, infinities and NaN take the long way.
inline std::int32_t RoundSumHalfEven(double a, double b) {
  // The short way needs each double operation rounded to double, as written, in the default
  // rounding mode (to nearest), which nothing in the program changes.
  static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double");
  const double s = a + b;
  // Below 2^51 in magnitude, adding 1.5 * 2^52 leaves no bit below the units: taken away
  // again, it leaves s rounded to an integer. The difference between the two is exact.
  constexpr double kNoFraction = 0x1.8p52;
  const double nearest = (s + kNoFraction) - kNoFraction;
  if (std::fabs(s) < 0x1p30 && std::fabs(s - nearest) != 0.5) [[likely]] {
    return static_cast<std::int32_t>(nearest);
  }
  return float80_detail::RoundSumInFloat80(a, b);
}

}  // namespace fractal
