// What the Float80 tests share: building values from their fields, comparing encodings, the
// four operations by name, random operands, and the x87 unit as a second reference where the
// build has one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "fractal/extended_format.h"

namespace fractal_test {

using fractal::Float80;

// significand * 2^(exponent - 63), normal.
inline Float80 Normal(std::uint64_t significand, std::int32_t exponent, bool negative = false) {
  return Float80::FromFields(negative, Float80::kBias + exponent, significand);
}

inline testing::AssertionResult SameEncoding(Float80 actual, Float80 expected) {
  if (actual.Negative() == expected.Negative() &&
      actual.BiasedExponent() == expected.BiasedExponent() &&
      actual.Significand() == expected.Significand()) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << std::hex << "got " << actual.Negative() << ' ' << actual.BiasedExponent() << ' '
         << actual.Significand() << ", expected " << expected.Negative() << ' '
         << expected.BiasedExponent() << ' ' << expected.Significand();
}

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

// One of the four operations, in any of the formats (Float80, long double, Boost's).
template <class Real>
Real Apply(Operation operation, const Real& a, const Real& b) {
  switch (operation) {
    case Operation::kAdd:
      return a + b;
    case Operation::kSubtract:
      return a - b;
    case Operation::kMultiply:
      return a * b;
    default:
      return a / b;
  }
}

// Significands that reach carries and ties more often than uniform ones: half of them are
// uniform, half are runs of ones and zeros.
inline std::uint64_t RandomSignificand(std::mt19937_64& random) {
  if ((random() & 1) != 0) return random() | Float80::kLeadingBit;
  std::uint64_t v = 0;
  const auto runs = random() % 4 + 1;
  for (std::uint64_t i = 0; i < runs; ++i) v ^= ~std::uint64_t{0} >> (random() % 64);
  return (v ^ (random() % 4)) | Float80::kLeadingBit;
}

#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
// The x87 unit's own result, from the same encoding (its memory format is Float80's).
inline long double ToLongDouble(Float80 v) {
  long double result = 0;
  const std::uint64_t significand = v.Significand();
  const auto sign_exponent =
      static_cast<std::uint16_t>((v.Negative() ? 0x8000 : 0) | v.BiasedExponent());
  std::memcpy(&result, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&result) + 8, &sign_exponent, sizeof sign_exponent);
  return result;
}

inline Float80 FromLongDouble(long double v) {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, &v, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&v) + 8, sizeof sign_exponent);
  return Float80::FromFields((sign_exponent & 0x8000) != 0, sign_exponent & 0x7FFF, significand);
}
#endif

}  // namespace fractal_test
