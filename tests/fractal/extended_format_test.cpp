// The extended formats' operations, checked against 50-digit arithmetic, and the two formats
// against each other.
#include "fractal/extended_format.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "fractal/pentagon_figure.h"
#include "tests/fractal/boost_reference.h"
#include "tests/fractal/extended_formats.h"
#include "tests/fractal/figure_lines.h"

namespace {

using Wide = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<50>,
                                           boost::multiprecision::et_off>;

#if PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED
Wide ToWide(fractal::Float80 v) {
  return fractal_test::ToBoost<Wide>(v);
}
#endif
#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
Wide ToWide(long double v) {
  return Wide(v);
}
#endif

// One unit in the last place of a 64-bit significand at the magnitude of v.
Wide Ulp(const Wide& v) {
  return ldexp(Wide(1), ilogb(v) - 63);
}

template <class Format>
class ExtendedFormatTest : public testing::Test {
 protected:
  // The hardware format's instructions are valid inside a Scope.
  typename Format::Scope scope_;
};

TYPED_TEST_SUITE(ExtendedFormatTest, fractal_test::ExtendedFormats);

TYPED_TEST(ExtendedFormatTest, PiIsRoundedToNearest) {
  const Wide pi = boost::math::constants::pi<Wide>();
  const Wide error = abs(ToWide(TypeParam::Pi()) - pi);
  EXPECT_LT(error, Ulp(pi) / 2);
}

// Angles as the figure forms them, up to the deepest level's 14.3 pi.
TYPED_TEST(ExtendedFormatTest, SineAndCosineAreAccurateToAFewUnitsInTheLastPlace) {
  using Real = typename TypeParam::Real;
  const Real pi = TypeParam::Pi();
  const Real kAngles[] = {
      pi / 5,    pi / 2 + (pi * 2) / 5, (pi * 2) / 10 + (pi / 2 + pi), Real(1), Real(44.9),
      Real(45.0)};
  for (const Real& a : kAngles) {
    const Wide sin_a = sin(ToWide(a));
    const Wide cos_a = cos(ToWide(a));
    const fractal::SineCosine<Real> both = TypeParam::SinCos(a);
    EXPECT_LE(abs(ToWide(TypeParam::Sin(a)) - sin_a), 4 * Ulp(sin_a)) << ToWide(a);
    EXPECT_LE(abs(ToWide(TypeParam::Cos(a)) - cos_a), 4 * Ulp(cos_a)) << ToWide(a);
    EXPECT_EQ(both.sin, TypeParam::Sin(a)) << ToWide(a);
    EXPECT_EQ(both.cos, TypeParam::Cos(a)) << ToWide(a);
  }
}

// 0x1p-57 is one unit in the last place at 122.5: it tips a half that double would not see.
TYPED_TEST(ExtendedFormatTest, RoundsToNearestWithHalvesToEven) {
  using Real = typename TypeParam::Real;
  const struct {
    double value;
    double nudge;
    std::int32_t rounded;
  } kCases[] = {
      {0.5, 0, 0},
      {1.5, 0, 2},
      {2.5, 0, 2},
      {-0.5, 0, 0},
      {-1.5, 0, -2},
      {-2.5, 0, -2},
      {122.5, 0, 122},
      {123.5, 0, 124},
      {122.5, 0x1p-57, 123},
      {122.5, -0x1p-57, 122},
      {123.5, -0x1p-57, 123},
      {0.49, 0, 0},
      {512.0, 0, 512},
      {-87.51, 0, -88},
  };
  for (const auto& c : kCases) {
    const Real v = Real(c.value) + Real(c.nudge);
    EXPECT_EQ(TypeParam::RoundHalfEven(v), c.rounded) << c.value << " + " << c.nudge;
  }
}

#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED && PENTAGON_FRACTAL_HAS_SOFTWARE_EXTENDED
TEST(FormatsTest, SoftwareAndHardwareFormatsDrawTheSameFigure) {
  const auto software = fractal_test::FigureLines<fractal::SoftwareExtended>();
  const auto hardware = fractal_test::FigureLines<fractal::HardwareExtended>();
  ASSERT_EQ(software.size(), 46650u);
  EXPECT_TRUE(software == hardware);
}
#endif

}  // namespace
