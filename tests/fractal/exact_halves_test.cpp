// The end points that lie exactly half-way between two pixels, and how the extended format
// rounds them where plain double arithmetic would not.
//
// The plain-double contrast must be IEEE double arithmetic; the build compiles this file with
// SSE2 doubles on 32-bit x86, where x87 arithmetic would keep excess precision.
//
// A much wider format (50 decimal digits) finds them: in it x + X(k) is within 1e-12 of the
// exact value, and every end point that is not half-way is more than 1e-6 away from a half.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "fractal/extended_format.h"
#include "tests/fractal/boost_reference.h"
#include "tests/fractal/figure_lines.h"
#include "tests/support/plain_double_format.h"

namespace {

using fractal::Line;

// The figure in 50 decimal digits. Instead of the pixel, RoundHalfEven gives the sum of the
// pixels that v rounds to from 1e-6 below and from 1e-6 above: twice the pixel where v is not
// near a half, and an odd number, 2 floor(v) + 1, where it is.
struct WideHalfMarking {
  using Real = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<50>,
                                             boost::multiprecision::et_off>;
  struct Scope {};

  static Real Pi() { return boost::math::constants::pi<Real>(); }
  static Real Cos(const Real& a) { return boost::multiprecision::cos(a); }
  static fractal::SineCosine<Real> SinCos(const Real& a) {
    return {boost::multiprecision::sin(a), boost::multiprecision::cos(a)};
  }
  static std::int32_t RoundHalfEven(const Real& v) {
    const Real near("1e-6");
    return fractal_test::RoundHalfEvenByFloor(v - near) +
           fractal_test::RoundHalfEvenByFloor(v + near);
  }
  static std::int32_t RoundSumHalfEven(double a, double b) {
    return RoundHalfEven(Real(a) + Real(b));
  }
};

std::array<std::int32_t, 4> Coordinates(const Line& line) {
  return {line.x1, line.y1, line.x2, line.y2};
}

int OpenOutlines(const std::vector<Line>& lines) {
  int open = 0;
  for (std::size_t first = 0; first + 5 <= lines.size(); first += 5) {
    const Line& start = lines[first];
    const Line& end = lines[first + 4];
    if (start.x1 != end.x2 || start.y1 != end.y2) ++open;
  }
  return open;
}

TEST(ExactHalvesTest, ExtendedFormatRoundsThemAsTheFixedFigureDoesAndDoubleDoesNot) {
  const std::vector<Line> wide = fractal_test::FigureLines<WideHalfMarking>();
  const std::vector<Line> extended = fractal_test::FigureLines<fractal::ProgramFormat>();
  const std::vector<Line> plain = fractal_test::FigureLines<figure_support::PlainDouble>();
  ASSERT_EQ(wide.size(), 46650u);
  ASSERT_EQ(extended.size(), wide.size());
  ASSERT_EQ(plain.size(), wide.size());

  int halves = 0;
  int lines_with_halves = 0;
  int extended_up = 0;
  int extended_down = 0;
  int plain_up = 0;
  int plain_down = 0;
  int lines_differing = 0;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto doubled = Coordinates(wide[i]);
    const auto ext = Coordinates(extended[i]);
    const auto dbl = Coordinates(plain[i]);
    bool has_half = false;
    for (std::size_t c = 0; c < 4; ++c) {
      if (doubled[c] % 2 == 0) {
        // Away from halves every format lands on the exact figure's pixel.
        EXPECT_EQ(ext[c], doubled[c] / 2) << "line " << i << " coordinate " << c;
        EXPECT_EQ(dbl[c], doubled[c] / 2) << "line " << i << " coordinate " << c;
        continue;
      }
      has_half = true;
      ++halves;
      const std::int32_t down = (doubled[c] - 1) / 2;
      EXPECT_TRUE(c % 2 == 1 && down == 122) << "half at line " << i << " coordinate " << c;
      extended_up += ext[c] == down + 1;
      extended_down += ext[c] == down;
      plain_up += dbl[c] == down + 1;
      plain_down += dbl[c] == down;
    }
    lines_with_halves += has_half;
    lines_differing += extended[i] != plain[i];
  }
  EXPECT_EQ(halves, 352);
  EXPECT_EQ(lines_with_halves, 288);
  EXPECT_EQ(extended_up, 276);
  EXPECT_EQ(extended_down, 76);
  EXPECT_EQ(OpenOutlines(extended), 0);
  // Plain double rounds most sums to exactly .5 and then to the even pixel below.
  EXPECT_EQ(plain_down, 331);
  EXPECT_EQ(plain_up, 21);
  EXPECT_EQ(lines_differing, 226);
  EXPECT_EQ(OpenOutlines(plain), 1);
}

TEST(ExactHalvesTest, ASumJustAboveAHalfRoundsUpOnlyInTheExtendedFormat) {
  const std::vector<Line> extended = fractal_test::TiePentagonLines<fractal::ProgramFormat>();
  const std::vector<Line> plain = fractal_test::TiePentagonLines<figure_support::PlainDouble>();
  ASSERT_EQ(extended.size(), 5u);
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(extended[0].x1, 101);
  EXPECT_EQ(plain[0].x1, 100);
}

}  // namespace
