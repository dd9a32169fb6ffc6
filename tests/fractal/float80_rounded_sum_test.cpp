// RoundSumHalfEven, the nearest integer to the sum of two doubles in Float80, against Boost's
// exact sum rounded to 64 bits and then to the nearest integer and, where the build has one,
// the x87 unit. The cases sit on and next to half-way points, where the sum rounded to double
// and the sum rounded to 64 bits can round to different integers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "fractal/extended_format.h"

#if PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED

#include "tests/fractal/boost_reference.h"

namespace {

using fractal::Float80;
using fractal_test::BoostExact;

// The exact sum rounded to 64 bits, then to the nearest integer with halves to even. The
// sums here stay below 2^31 in magnitude.
std::int32_t BoostRoundedSum(double a, double b) {
  const BoostExact exact = BoostExact(a) + BoostExact(b);
  if (exact == 0) return 0;
  return fractal_test::RoundHalfEvenByFloor(
      fractal_test::ToBoost<BoostExact>(fractal_test::RoundToFloat80(exact)));
}

testing::AssertionResult MatchesReferences(double a, double b) {
  const std::int32_t result = fractal::RoundSumHalfEven(a, b);
  const std::int32_t boost = BoostRoundedSum(a, b);
  if (result != boost) {
    return testing::AssertionFailure()
           << std::hexfloat << a << " + " << b << " gave " << result << ", Boost " << boost;
  }
#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
  const fractal::HardwareExtended::Scope scope;
  const std::int32_t x87 = fractal::HardwareExtended::RoundHalfEven(static_cast<long double>(a) +
                                                                    static_cast<long double>(b));
  if (result != x87) {
    return testing::AssertionFailure()
           << std::hexfloat << a << " + " << b << " gave " << result << ", the x87 unit " << x87;
  }
#endif
  return testing::AssertionSuccess();
}

// Each half-way point with nudges that double loses and 64 bits keeps (2^-57 is one unit in
// the last place of 64 bits at 122.5), that both lose, and that both keep; the nudge both as
// the second operand and folded into the first.
TEST(Float80RoundedSumTest, MatchesTheSumRoundedTwiceNextToHalves) {
  const double kHalves[] = {0.5,   -0.5,   1.5,       2.5,          -2.5,         122.5,
                            123.5, -122.5, 1e6 + 0.5, 0x1p29 + 0.5, -0x1p29 - 0.5};
  const double kNudges[] = {0,       0x1p-70, 0x1p-60, 0x1p-58, 0x1p-57, 0x1.8p-57,
                            0x1p-56, 0x1p-50, 0x1p-40, 0x1p-34, 0x1p-30, 0x1p-24,
                            0x1p-23, 0x1p-20, 0x1p-10, 0.25};
  for (const double half : kHalves) {
    for (const double magnitude : kNudges) {
      for (const double nudge : {magnitude, -magnitude}) {
        EXPECT_TRUE(MatchesReferences(half, nudge));
        EXPECT_TRUE(MatchesReferences(nudge, half));
        const double folded = half + nudge;
        EXPECT_TRUE(MatchesReferences(folded, half - folded + nudge));
        EXPECT_TRUE(MatchesReferences(folded, std::copysign(0x1p-64, nudge)));
      }
    }
  }
}

// Large operands that cancel to a small sum, sums beyond the short way's range, and values
// that have no nearest int32_t (the x87 unit's "integer indefinite").
TEST(Float80RoundedSumTest, CancellationLargeSumsAndInvalidValues) {
  EXPECT_TRUE(MatchesReferences(0x1p40 + 0.5, -0x1p40));
  EXPECT_TRUE(MatchesReferences(0x1p40 + 1.5, -0x1p40));
  EXPECT_TRUE(MatchesReferences(1e300, -1e300));
  EXPECT_TRUE(MatchesReferences(0x1p30 + 0.5, 0));
  EXPECT_TRUE(MatchesReferences(0x1p30 + 1.5, 0x1p-40));
  EXPECT_TRUE(MatchesReferences(-0x1p31, 0.25));
  EXPECT_TRUE(MatchesReferences(0x1p31 - 1, 0.5 - 0x1p-30));
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr std::int32_t kIndefinite = INT32_MIN;
  const struct {
    double a;
    double b;
  } kInvalid[] = {{0x1p31, 0},
                  {0x1p31 - 1, 0.5},
                  {kInfinity, 1},
                  {kInfinity, -kInfinity},
                  {std::numeric_limits<double>::quiet_NaN(), 0},
                  {1e300, 1e300}};
  for (const auto& c : kInvalid) {
    EXPECT_EQ(fractal::RoundSumHalfEven(c.a, c.b), kIndefinite) << c.a << " + " << c.b;
  }
}

// Random pairs whose sum lies within 2^-60 to 2^-20 of a half-way point.
TEST(Float80RoundedSumTest, MatchesTheSumRoundedTwiceForRandomSumsNearHalves) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> whole(-1000, 1000);
  std::uniform_int_distribution<int> scale(20, 60);
  std::uniform_real_distribution<double> unit(-1, 1);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 10; ++i) {
    const double half = whole(random) + 0.5;
    const double nudge = std::ldexp(unit(random), -scale(random));
    const double first = half + std::ldexp(unit(random), -scale(random));
    const testing::AssertionResult matches = MatchesReferences(first, half - first + nudge);
    if (!matches) {
      ADD_FAILURE() << matches.message();
      ++failures;
    }
  }
}

}  // namespace

#endif
