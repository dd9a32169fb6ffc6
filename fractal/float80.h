// Float80: the x87 80-bit extended format computed in software, for CPUs without an x87 unit.
//
// A value is a sign, a 15-bit biased exponent and a 64-bit significand with an explicit
// leading bit, laid out as the x87 unit stores it. Addition, subtraction, multiplication and
// division are correctly rounded to nearest, ties to even, as the x87 unit computes them at
// 64-bit precision; conversions from int32_t and from double are exact, the conversion to
// double rounds to nearest even. Results outside the normal range follow IEEE 754: gradual
// underflow to subnormals, overflow to infinity, a quiet NaN for invalid operations. The
// encodings that IEEE 754 does not know (pseudo-denormals, unnormals) are never produced.
//
// Needs a 128-bit integer type (GCC and clang on 64-bit targets).
#pragma once

#include <bit>
#include <cstdint>

#include "fractal/float80_rounding.h"

namespace fractal {

class Float80 {
 public:
  // +0.
  constexpr Float80() = default;
  // Exact. Implicit, so that the figure's integer factors mix with Float80 as with long double.
  constexpr Float80(std::int32_t value) {  // NOLINT(google-explicit-constructor)
    if (value == 0) return;
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    *this = FromFields(negative, kBias + 63 - shift, magnitude << shift);
  }
  // Exact: every double is a Float80.
  explicit Float80(double value);
  // Rounded to nearest, ties to even.
  explicit operator double() const;

  // The encoding's fields, as the x87 unit stores them in memory.
  static constexpr Float80 FromFields(bool negative, std::int32_t biased_exponent,
                                      std::uint64_t significand) {
    Float80 v;
    v.sign_exponent_ = (negative ? 0x8000u : 0u) | static_cast<std::uint64_t>(biased_exponent);
    v.significand_ = significand;
    return v;
  }
  constexpr bool Negative() const { return (sign_exponent_ & 0x8000) != 0; }
  constexpr std::int32_t BiasedExponent() const {
    return static_cast<std::int32_t>(sign_exponent_ & kMaxExponent);
  }
  constexpr std::uint64_t Significand() const { return significand_; }

  constexpr bool IsNaN() const {
    return BiasedExponent() == kMaxExponent && (significand_ << 1) != 0;
  }
  constexpr bool IsInfinity() const {
    return BiasedExponent() == kMaxExponent && (significand_ << 1) == 0;
  }
  constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
  // Finite, nonzero and not subnormal: the case that arithmetic takes the short way for.
  constexpr bool IsNormal() const {
    return static_cast<std::uint32_t>(BiasedExponent() - 1) <
           static_cast<std::uint32_t>(kMaxExponent - 1);
  }

  static constexpr std::int32_t kBias = 16383;
  static constexpr std::int32_t kMaxExponent = 0x7FFF;
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  static constexpr Float80 Infinity(bool negative) {
    return FromFields(negative, kMaxExponent, kLeadingBit);
  }
  // The NaN that the x87 unit gives for an invalid operation ("real indefinite").
  static constexpr Float80 DefaultNaN() {
    return FromFields(true, kMaxExponent, kLeadingBit | kQuietBit);
  }

  friend Float80 operator-(Float80 v) {
    v.sign_exponent_ ^= 0x8000;
    return v;
  }
  friend Float80 operator+(Float80 a, Float80 b) { return Add(a, b, false); }
  friend Float80 operator-(Float80 a, Float80 b) { return Add(a, b, true); }
  friend Float80 operator*(Float80 a, Float80 b);
  friend Float80 operator/(Float80 a, Float80 b);
  // IEEE equality: NaN equals nothing, +0 equals -0.
  friend constexpr bool operator==(Float80 a, Float80 b) {
    if (a.IsNaN() || b.IsNaN()) return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.sign_exponent_ == b.sign_exponent_ && a.significand_ == b.significand_;
  }

  // The nearest int32_t, halves to even. NaN, infinities and values outside the range give
  // INT32_MIN, the x87 unit's "integer indefinite".
  std::int32_t RoundHalfEven() const;

 private:
  static Float80 Add(Float80 a, Float80 b, bool subtract);

  std::uint64_t significand_ = 0;
  // The encoding's 16 bits in a full word: the value is stored and loaded as two words, which
  // a half-written word would keep the processor from forwarding from store to load.
  std::uint64_t sign_exponent_ = 0;
};

namespace float80_detail {

// A finite nonzero value with its significand normalized (leading bit set), subnormals
// included: its exponent is then below 1.
struct Unpacked {
  bool negative;
  std::int32_t exponent;  // biased
  std::uint64_t significand;
};

inline Unpacked Unpack(Float80 v) {
  std::int32_t exponent = v.BiasedExponent();
  std::uint64_t significand = v.Significand();
  if (exponent == 0) {
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    exponent = 1 - shift;
  }
  return {v.Negative(), exponent, significand};
}

}  // namespace float80_detail

inline Float80::Float80(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent != 0 && exponent != 0x7FF) [[likely]] {
    *this = FromFields(negative, exponent - 1023 + kBias, kLeadingBit | (fraction << 11));
  } else if (exponent == 0x7FF) {
    // Infinity, or a NaN that keeps its payload and becomes quiet, as fld does.
    *this = FromFields(negative, kMaxExponent,
                       kLeadingBit | (fraction << 11) | (fraction != 0 ? kQuietBit : 0));
  } else if (exponent == 0) {
    if (fraction == 0) {
      *this = FromFields(negative, 0, 0);
    } else {
      // Subnormal double: fraction * 2^-1074, normalized.
      const int shift = std::countl_zero(fraction);
      *this = FromFields(negative, kBias + 63 - 1074 - shift, fraction << shift);
    }
  }
}

inline Float80::operator double() const {
  const std::uint64_t sign = Negative() ? std::uint64_t{1} << 63 : 0;
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
  const std::int32_t normal_exponent = BiasedExponent() - kBias + 1023;
  if (IsNormal() && normal_exponent >= 1 && normal_exponent < 0x7FF) [[likely]] {
    // Adding the rounded significand, leading bit included, to exponent - 1 gives the
    // exponent field; a carry out of the significand moves it up by one, to infinity at most.
    return std::bit_cast<double>(sign | ((static_cast<std::uint64_t>(normal_exponent - 1) << 52) +
                                         float80_detail::RoundShiftRight(significand_, 11)));
  }
  if (IsNaN()) {
    const std::uint64_t payload = (significand_ >> 11) & ((std::uint64_t{1} << 52) - 1);
    return std::bit_cast<double>(sign | kInfinityBits | (std::uint64_t{1} << 51) | payload);
  }
  if (IsInfinity()) return std::bit_cast<double>(sign | kInfinityBits);
  if (IsZero()) return std::bit_cast<double>(sign);
  const float80_detail::Unpacked v = float80_detail::Unpack(*this);
  const std::int32_t exponent = v.exponent - kBias + 1023;
  if (exponent >= 0x7FF) return std::bit_cast<double>(sign | kInfinityBits);
  std::uint64_t bits;
  if (exponent >= 1) {
    bits = (static_cast<std::uint64_t>(exponent - 1) << 52) +
           float80_detail::RoundShiftRight(v.significand, 11);
  } else {
    // Subnormal double; rounding up to 2^52 gives the smallest normal's encoding.
    bits = float80_detail::RoundShiftRight(v.significand, 12 - exponent);
  }
  return std::bit_cast<double>(sign | bits);
}

inline std::int32_t Float80::RoundHalfEven() const {
  constexpr std::int32_t kIndefinite = INT32_MIN;
  // value = significand * 2^-shift
  const std::int32_t shift = kBias + 63 - BiasedExponent();
  if (IsNormal() && shift > 32 && shift < 64) [[likely]] {  // 1 <= |value| < 2^31
    const std::uint64_t kept = significand_ >> shift;
    const std::uint64_t magnitude =
        kept + float80_detail::RoundingIncrement(kept, significand_ << (64 - shift));
    if (magnitude < (std::uint64_t{1} << 31)) {
      const auto value = static_cast<std::int32_t>(magnitude);
      return Negative() ? -value : value;
    }
  }
  if (IsNaN() || IsInfinity()) return kIndefinite;
  if (IsZero()) return 0;
  const float80_detail::Unpacked v = float80_detail::Unpack(*this);
  const std::int32_t unpacked_shift = kBias + 63 - v.exponent;
  if (unpacked_shift <= 32) return kIndefinite;  // |value| >= 2^31
  const std::uint64_t magnitude = float80_detail::RoundShiftRight(v.significand, unpacked_shift);
  if (v.negative) {
    return magnitude <= (std::uint64_t{1} << 31) ? static_cast<std::int32_t>(0 - magnitude)
                                                 : kIndefinite;
  }
  return magnitude < (std::uint64_t{1} << 31) ? static_cast<std::int32_t>(magnitude) : kIndefinite;
}

}  // namespace fractal

// The four operations.
#include "fractal/float80_arithmetic.h"
