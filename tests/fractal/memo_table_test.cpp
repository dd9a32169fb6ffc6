// The figure works out what depends on an angle and a radius alone once per drawing call;
// that must not move a single line in either number format.
#include "fractal/memo_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"
#include "tests/fractal/extended_formats.h"
#include "tests/fractal/figure_lines.h"

namespace {

using fractal::Line;
using fractal::MemoKey;

template <class Format>
class MemoTableFigureTest : public testing::Test {};

TYPED_TEST_SUITE(MemoTableFigureTest, fractal_test::ExtendedFormats);

template <class Format, template <class> class Memo>
std::vector<Line> DeepStarLines() {
  fractal::RecordingSurface recording;
  fractal::PentagonFigure<Format, Memo>(recording).Draw_Star(1, 123.25, 77.5, 30.0, -7.0);
  return recording.Lines();
}

TYPED_TEST(MemoTableFigureTest, FigureIsTheSameLineForLineWithAndWithoutTheTables) {
  const std::vector<Line> direct = fractal_test::FigureLines<TypeParam, fractal::NoMemo>();
  const std::vector<Line> tabled = fractal_test::FigureLines<TypeParam, fractal::MemoTable>();
  ASSERT_EQ(direct.size(), 46650u);
  ASSERT_EQ(tabled.size(), direct.size());
  for (std::size_t i = 0; i < direct.size(); ++i) ASSERT_EQ(tabled[i], direct[i]) << "line " << i;
  EXPECT_EQ((DeepStarLines<TypeParam, fractal::MemoTable>()),
            (DeepStarLines<TypeParam, fractal::NoMemo>()));
}

// Keys one unit in the last place apart, in either half, and zeros of either sign are
// different keys; each is worked out once, and asking again, after the table has grown past
// its first size, gives the value computed first, where it was.
TEST(MemoTableTest, WorksOutEachKeyOnceAndKeepsItsValueInPlace) {
  std::vector<MemoKey> keys{{0.0, 0.0},
                            {-0.0, 0.0},
                            {0.0, -0.0},
                            {1.0, 2.0},
                            {2.0, 1.0},
                            {std::nextafter(1.0, 2.0), 2.0},
                            {1.0, std::nextafter(2.0, 0.0)}};
  // Many radii of one angle and many angles of one radius: keys that share half their bits.
  for (int i = 0; i < 150; ++i) keys.push_back({0.25 * i - 20.0, 85.0});
  for (int i = 0; i < 150; ++i) keys.push_back({3.0, 85.0 / (2 + i)});
  fractal::MemoTable<std::pair<double, double>> table;
  int computed = 0;
  const auto value_of = [&computed](const MemoKey& key) {
    return [&computed, key] {
      ++computed;
      return std::pair{key.angle, key.radius};
    };
  };
  std::vector<const std::pair<double, double>*> first;
  for (const MemoKey& key : keys) first.push_back(&table.Of(key, value_of(key)));
  EXPECT_EQ(computed, static_cast<int>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& again = table.Of(keys[i], value_of(keys[i]));
    EXPECT_EQ(&again, first[i]) << "key " << i;
    EXPECT_EQ(std::signbit(again.first), std::signbit(keys[i].angle)) << "key " << i;
    EXPECT_EQ(std::signbit(again.second), std::signbit(keys[i].radius)) << "key " << i;
    EXPECT_TRUE(again.first == keys[i].angle && again.second == keys[i].radius) << "key " << i;
  }
  EXPECT_EQ(computed, static_cast<int>(keys.size()));
}

}  // namespace
