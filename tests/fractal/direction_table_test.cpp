// The figure works out each angle's sine and cosine once per drawing call; that must not move
// a single line in either number format.
#include "fractal/direction_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"
#include "tests/fractal/extended_formats.h"
#include "tests/fractal/figure_lines.h"

namespace {

using fractal::Line;

template <class Format>
class DirectionTableTest : public testing::Test {};

TYPED_TEST_SUITE(DirectionTableTest, fractal_test::ExtendedFormats);

template <class Format, template <class> class Directions>
std::vector<Line> DeepStarLines() {
  fractal::RecordingSurface recording;
  fractal::PentagonFigure<Format, Directions>(recording).Draw_Star(1, 123.25, 77.5, 30.0, -7.0);
  return recording.Lines();
}

TYPED_TEST(DirectionTableTest, FigureIsTheSameLineForLineWithAndWithoutTheTable) {
  const std::vector<Line> direct =
      fractal_test::FigureLines<TypeParam, fractal::DirectDirections>();
  const std::vector<Line> tabled = fractal_test::FigureLines<TypeParam, fractal::DirectionTable>();
  ASSERT_EQ(direct.size(), 46650u);
  ASSERT_EQ(tabled.size(), direct.size());
  for (std::size_t i = 0; i < direct.size(); ++i) ASSERT_EQ(tabled[i], direct[i]) << "line " << i;
  EXPECT_EQ((DeepStarLines<TypeParam, fractal::DirectionTable>()),
            (DeepStarLines<TypeParam, fractal::DirectDirections>()));
}

// Angles one unit in the last place apart are different keys; asking
// again, after the table has grown past its first size, gives what was computed first.
TYPED_TEST(DirectionTableTest, KeepsEveryAngleApartAndItsDirectionsInPlace) {
  using Real = typename TypeParam::Real;
  [[maybe_unused]] const typename TypeParam::Scope scope;
  fractal::VertexAngles<TypeParam> vertex_angles;
  for (int k = 0; k < 6; ++k) vertex_angles[k] = Real(k);
  std::vector<double> phis{0.0, 1.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0)};
  for (int i = 0; i < 200; ++i) phis.push_back(0.25 * i - 20.0);
  fractal::DirectionTable<TypeParam> table(vertex_angles);
  const fractal::DirectDirections<TypeParam> direct(vertex_angles);
  std::vector<const fractal::VertexDirections<TypeParam>*> first;
  for (const double phi : phis) first.push_back(&table.Of(phi));
  for (std::size_t i = 0; i < phis.size(); ++i) {
    const auto& again = table.Of(phis[i]);
    EXPECT_EQ(&again, first[i]) << "phi " << phis[i];
    const auto expected = direct.Of(phis[i]);
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_TRUE(again[k].sin == expected[k].sin && again[k].cos == expected[k].cos)
          << "phi " << phis[i] << ", vertex " << k;
    }
  }
}

}  // namespace
