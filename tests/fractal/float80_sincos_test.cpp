// Float80's pi, sine and cosine against Boost: the constants of the argument reduction,
// every angle the figure computes, random angles of the figure's range and huge ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "fractal/extended_format.h"

#if PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED

#include <boost/math/constants/constants.hpp>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"
#include "tests/fractal/boost_reference.h"
#include "tests/fractal/float80_test_support.h"

namespace {

using fractal::Float80;
using fractal_test::Normal;
using fractal_test::SameEncoding;
namespace mp = boost::multiprecision;

template <unsigned kBits>
using Binary = mp::number<mp::cpp_bin_float<kBits, mp::digit_base_2>, mp::et_off>;

TEST(Float80SinCosTest, ReductionConstantsAreTheDigitsOfPi) {
  using Big = Binary<16896>;
  const Big pi = boost::math::constants::pi<Big>();
  Big two_over_pi = 2 / pi;
  const auto& words = fractal::float80_detail::kTwoOverPiWords;
  for (std::size_t i = 0; i < std::size(words); ++i) {
    two_over_pi = ldexp(two_over_pi, 64);
    const Big word = floor(two_over_pi);
    two_over_pi -= word;
    ASSERT_EQ(words[i], static_cast<std::uint64_t>(word)) << "word " << i;
  }
  const Big half_pi = floor(ldexp(pi, 126));
  EXPECT_TRUE(static_cast<std::uint64_t>(floor(ldexp(half_pi, -64))) ==
              static_cast<std::uint64_t>(fractal::float80_detail::kHalfPi >> 64));
  EXPECT_TRUE(static_cast<std::uint64_t>(half_pi - ldexp(floor(ldexp(half_pi, -64)), 64)) ==
              static_cast<std::uint64_t>(fractal::float80_detail::kHalfPi));
  EXPECT_TRUE(SameEncoding(fractal::Float80Pi(), fractal_test::RoundToFloat80(pi)));
}

// A format that computes as the software format and keeps every angle that the figure hands
// to its sine and cosine.
struct AngleRecordingFormat : fractal::SoftwareExtended {
  static std::vector<Float80>& Angles() {
    static std::vector<Float80> angles;
    return angles;
  }
  static Real Sin(Real a) {
    Angles().push_back(a);
    return SoftwareExtended::Sin(a);
  }
  static Real Cos(Real a) {
    Angles().push_back(a);
    return SoftwareExtended::Cos(a);
  }
  static fractal::SineCosine<Real> SinCos(Real a) {
    Angles().push_back(a);
    return SoftwareExtended::SinCos(a);
  }
};

std::vector<Float80> FigureAngles() {
  AngleRecordingFormat::Angles().clear();
  fractal::RecordingSurface recording;
  fractal::PentagonFigure<AngleRecordingFormat>(recording).FractalClick();
  std::vector<Float80> angles = AngleRecordingFormat::Angles();
  const auto key = [](Float80 v) {
    return std::tuple(v.Negative(), v.BiasedExponent(), v.Significand());
  };
  std::sort(angles.begin(), angles.end(), [&](Float80 a, Float80 b) { return key(a) < key(b); });
  angles.erase(std::unique(angles.begin(), angles.end(),
                           [&](Float80 a, Float80 b) { return key(a) == key(b); }),
               angles.end());
  return angles;
}

// Boost's sine and cosine of the exact angle in a format of kBits, rounded to 64 bits.
template <class Wide>
testing::AssertionResult MatchesBoost(Float80 angle) {
  const Wide a = fractal_test::ToBoost<Wide>(angle);
  const fractal::SineCosine<Float80> both = fractal::Float80SinCos(angle);
  testing::AssertionResult sine =
      SameEncoding(both.sin, fractal_test::RoundToFloat80(Wide(sin(a))));
  if (!sine) return sine << " for the sine of " << a;
  testing::AssertionResult cosine =
      SameEncoding(both.cos, fractal_test::RoundToFloat80(Wide(cos(a))));
  if (!cosine) return cosine << " for the cosine of " << a;
  return testing::AssertionSuccess();
}

// 192 bits: many of the figure's angles lie next to a multiple of pi/2 (a cosine of
// 6e-17 at pi/2), where reducing them with a 96-bit pi, as Boost does at 96 bits, leaves
// only about 43 correct bits.
TEST(Float80SinCosTest, IsCorrectlyRoundedAtEveryAngleOfTheFigure) {
  const std::vector<Float80> angles = FigureAngles();
  ASSERT_GT(angles.size(), 100u);
  int failures = 0;
  for (const Float80 angle : angles) {
    const testing::AssertionResult matches = MatchesBoost<Binary<192>>(angle);
    if (!matches && ++failures <= 10) ADD_FAILURE() << matches.message();
  }
  EXPECT_EQ(failures, 0) << "of " << angles.size() << " angles";
}

#ifndef FLOAT80_RANDOM_ANGLES
#error "The build sets FLOAT80_RANDOM_ANGLES, the number of random angles."
#endif

// Correct rounding, against 192 bits: angles below 64 in magnitude, and huge ones (up to the
// format's largest exponent), reduced in Boost with a pi of 16896 bits.
TEST(Float80SinCosTest, IsCorrectlyRoundedAtRandomAngles) {
  std::mt19937_64 random(2026);
  for (int i = 0; i < FLOAT80_RANDOM_ANGLES; ++i) {
    const auto exponent = static_cast<std::int32_t>(random() % 70) - 64;
    const Float80 angle =
        Normal(fractal_test::RandomSignificand(random), exponent, (random() & 1) != 0);
    ASSERT_TRUE(MatchesBoost<Binary<192>>(angle));
  }
}

TEST(Float80SinCosTest, IsCorrectlyRoundedAtHugeAngles) {
  using Big = Binary<16896>;
  const Big half_pi = boost::math::constants::half_pi<Big>();
  std::mt19937_64 random(1);
  for (int i = 0; i < FLOAT80_RANDOM_ANGLES / 200; ++i) {
    const auto exponent = static_cast<std::int32_t>(random() % Float80::kBias);
    const Float80 angle =
        Normal(fractal_test::RandomSignificand(random), exponent, (random() & 1) != 0);
    const Big a = fractal_test::ToBoost<Big>(angle);
    const Big k = round(a / half_pi);
    const Binary<192> r(Big(a - k * half_pi));
    const Big quadrant = k - 4 * floor(k / 4);
    const int q = static_cast<int>(quadrant);
    const Binary<192> s = sin(r);
    const Binary<192> c = cos(r);
    const Binary<192> expected_sin = q == 0   ? s
                                     : q == 1 ? c
                                     : q == 2 ? Binary<192>(-s)
                                              : Binary<192>(-c);
    const Binary<192> expected_cos = q == 0   ? c
                                     : q == 1 ? Binary<192>(-s)
                                     : q == 2 ? Binary<192>(-c)
                                              : s;
    const fractal::SineCosine<Float80> both = fractal::Float80SinCos(angle);
    ASSERT_TRUE(SameEncoding(both.sin, fractal_test::RoundToFloat80(expected_sin))) << a.str(30);
    ASSERT_TRUE(SameEncoding(both.cos, fractal_test::RoundToFloat80(expected_cos))) << a.str(30);
  }
}

}  // namespace

#endif
