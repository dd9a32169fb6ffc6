// The integer steps of Float80's arithmetic: shifting with a sticky bit, rounding to nearest
// even, and the 128-by-64-bit division.
//
// A significand under rounding is a pair (kept bits, rest): rest holds the bits below the
// last kept one as a fraction of 2^64, so rest == 2^63 is exactly half a unit. Bits shifted
// out below rest are folded into its lowest bit (the sticky bit); that keeps "below half",
// "half" and "above half" apart, which is all rounding needs.
#pragma once

#include <bit>
#include <cstdint>

namespace fractal::float80_detail {

// __extension__: the 128-bit integer is a GCC and clang extension, which -Wpedantic names.
__extension__ typedef unsigned __int128 U128;

inline constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

inline int CountLeadingZeros(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// v >> shift for any shift >= 0, with a nonzero bit 0 if any bit shifted out was nonzero.
inline U128 ShiftRightSticky(U128 v, std::int32_t shift) {
  if (shift <= 0) return v;
  if (shift >= 128) return v != 0 ? 1 : 0;
  const bool lost = (v << (128 - shift)) != 0;
  return (v >> shift) | (lost ? 1 : 0);
}

struct ShiftedRight {
  std::uint64_t high;
  std::uint64_t low;
};

inline ShiftedRight ShiftRightSticky(std::uint64_t high, std::uint64_t low, std::int32_t shift) {
  const U128 v = ShiftRightSticky((static_cast<U128>(high) << 64) | low, shift);
  return {static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v)};
}

// Round to nearest, ties to even: 1 when kept goes up by one, else 0. Computed without a
// branch, since which way a result rounds follows no pattern a branch predictor could learn.
inline std::uint64_t RoundingIncrement(std::uint64_t kept, std::uint64_t rest) {
  return static_cast<std::uint64_t>(rest > kHalf) |
         (static_cast<std::uint64_t>(rest == kHalf) & kept & 1);
}

// v / 2^shift rounded to nearest even, for any shift >= 0. The result may be
// 2^(64 - shift), when rounding carries out of the kept bits.
inline std::uint64_t RoundShiftRight(std::uint64_t v, std::int32_t shift) {
  if (shift <= 0) return v;
  if (shift < 64) {
    const std::uint64_t kept = v >> shift;
    return kept + RoundingIncrement(kept, v << (64 - shift));
  }
  // Below 1: it rounds up only from above one half (shift 64), never from a half.
  return shift == 64 && v > kHalf ? 1 : 0;
}

struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// dividend / divisor where the quotient fits 64 bits (dividend >> 64 < divisor).
inline QuotientRemainder Divide(U128 dividend, std::uint64_t divisor) {
#if defined(__x86_64__)
  // One divq: the library's general 128-bit division takes several times as long.
  std::uint64_t quotient;
  std::uint64_t remainder;
  asm("divq %4"
      : "=a"(quotient), "=d"(remainder)
      : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)),
        "rm"(divisor)
      : "cc");
  return {quotient, remainder};
#else
  return {static_cast<std::uint64_t>(dividend / divisor),
          static_cast<std::uint64_t>(dividend % divisor)};
#endif
}

// The rest word of a quotient from its remainder: only how the remainder compares with half
// the divisor matters.
inline std::uint64_t RestFromRemainder(std::uint64_t remainder, std::uint64_t divisor) {
  if (remainder == 0) return 0;
  const U128 twice = static_cast<U128>(remainder) * 2;
  if (twice == divisor) return kHalf;
  return twice > divisor ? kHalf | 1 : 1;
}

}  // namespace fractal::float80_detail
