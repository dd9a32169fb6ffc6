// The figure the program draws: its structure, its fixed lines and its bounds.
#include "fractal/pentagon_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "fractal/recording_surface.h"
#include "tests/fractal/figure_lines.h"

namespace {

using fractal::Line;

constexpr std::size_t kLinesPerPentagon = 5;

std::span<const Line> Pentagon(const std::vector<Line>& lines, std::size_t index) {
  return std::span(lines).subspan(index * kLinesPerPentagon, kLinesPerPentagon);
}

// Reads the line list back the way Draw_Star draws it, depth first: at depth n, five times an
// outer pentagon followed (while n > 0) by a star of depth n - 1, then the central pentagon
// and its star. A pentagon is recognised by its level's edge length, 2 r sin 36 deg, give or
// take the rounding of its end points to pixels. Counts the calls at each depth.
class StarReader {
 public:
  explicit StarReader(std::span<const Line> lines) : lines_(lines) {}

  bool ReadStar(std::int32_t n, std::size_t level) {
    ++calls_per_depth_.at(static_cast<std::size_t>(n));
    for (int pentagon = 0; pentagon < 6; ++pentagon) {
      if (!ReadPentagon(level)) return false;
      if (n > 0 && !ReadStar(n - 1, level + 1)) return false;
    }
    return true;
  }

  std::size_t lines_read() const { return next_; }
  const std::array<int, 5>& calls_per_depth() const { return calls_per_depth_; }

 private:
  // The radii of the five levels.
  static constexpr std::array kRadius{85.0, 32.467111, 12.401333, 4.736888, 1.809330};

  bool ReadPentagon(std::size_t level) {
    if (level >= kRadius.size() || lines_.size() - next_ < kLinesPerPentagon) return false;
    const double edge = 2 * kRadius[level] * std::sin(std::numbers::pi / 5);
    for (const Line& line : lines_.subspan(next_, kLinesPerPentagon)) {
      const double length = std::hypot(line.x2 - line.x1, line.y2 - line.y1);
      if (std::abs(length - edge) > std::numbers::sqrt2) return false;
    }
    next_ += kLinesPerPentagon;
    return true;
  }

  std::span<const Line> lines_;
  std::size_t next_ = 0;
  std::array<int, 5> calls_per_depth_{};
};

class PentagonFigureTest : public testing::Test {
 protected:
  const std::vector<Line> lines_ = fractal_test::FigureLines<fractal::ProgramFormat>();
};

TEST_F(PentagonFigureTest, DrawsStarsDepthFirstDownToDepthZero) {
  ASSERT_EQ(lines_.size(), 46650u);
  StarReader reader(lines_);
  ASSERT_TRUE(reader.ReadStar(4, 0)) << "stopped after line " << reader.lines_read();
  EXPECT_EQ(reader.lines_read(), lines_.size());
  EXPECT_EQ(reader.calls_per_depth(), (std::array{1296, 216, 36, 6, 1}));  // depths 0 to 4
  EXPECT_EQ(lines_.size() / kLinesPerPentagon, 9330u);
}

struct FixedPentagon {
  const char* name;
  std::size_t index;
  std::array<Line, 5> lines;
};

TEST_F(PentagonFigureTest, DrawsTheFixedPentagons) {
  const FixedPentagon kFixed[] = {
      {"first: outer pentagon 0, straight above the centre",
       0,
       {{{300, 27, 381, 86},
         {381, 86, 350, 181},
         {350, 181, 250, 181},
         {250, 181, 219, 86},
         {219, 86, 300, 27}}}},
      {"7776th: the central pentagon of the first level",
       7775,
       {{{300, 335, 219, 276},
         {219, 276, 250, 181},
         {250, 181, 350, 181},
         {350, 181, 381, 276},
         {381, 276, 300, 335}}}},
      {"last",
       9329,
       {{{300, 252, 298, 251},
         {298, 251, 299, 249},
         {299, 249, 301, 249},
         {301, 249, 302, 251},
         {302, 251, 300, 252}}}},
  };
  ASSERT_EQ(lines_.size(), 46650u);
  for (const FixedPentagon& fixed : kFixed) {
    const std::span<const Line> drawn = Pentagon(lines_, fixed.index);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), fixed.lines.begin(), fixed.lines.end()))
        << fixed.name;
  }
}

TEST_F(PentagonFigureTest, EveryOutlineIsAClosedChainOfNonEmptyLines) {
  ASSERT_EQ(lines_.size() % kLinesPerPentagon, 0u);
  for (std::size_t p = 0; p < lines_.size() / kLinesPerPentagon; ++p) {
    const std::span<const Line> outline = Pentagon(lines_, p);
    for (std::size_t k = 0; k < kLinesPerPentagon; ++k) {
      const Line& line = outline[k];
      const Line& next = outline[(k + 1) % kLinesPerPentagon];
      EXPECT_TRUE(line.x1 != line.x2 || line.y1 != line.y2) << "pentagon " << p << " line " << k;
      EXPECT_TRUE(line.x2 == next.x1 && line.y2 == next.y1) << "pentagon " << p << " line " << k;
    }
  }
}

TEST_F(PentagonFigureTest, EndPointsSpanTheFixedBox) {
  std::int32_t min_x = std::numeric_limits<std::int32_t>::max();
  std::int32_t min_y = min_x;
  std::int32_t max_x = std::numeric_limits<std::int32_t>::min();
  std::int32_t max_y = max_x;
  for (const Line& line : lines_) {
    min_x = std::min({min_x, line.x1, line.x2});
    max_x = std::max({max_x, line.x1, line.x2});
    min_y = std::min({min_y, line.y1, line.y2});
    max_y = std::max({max_y, line.y1, line.y2});
  }
  EXPECT_EQ(min_x, 88);
  EXPECT_EQ(max_x, 512);
  EXPECT_EQ(min_y, 27);
  EXPECT_EQ(max_y, 430);
}

// Shared edges are drawn once from each side, in opposite directions.
TEST_F(PentagonFigureTest, CoversTheFixedNumberOfDistinctEdges) {
  using Point = std::pair<std::int32_t, std::int32_t>;
  std::set<std::pair<Point, Point>> edges;
  for (const Line& line : lines_) {
    edges.insert(std::minmax(Point{line.x1, line.y1}, Point{line.x2, line.y2}));
  }
  EXPECT_EQ(edges.size(), 35085u);
}

TEST_F(PentagonFigureTest, ASecondClickDrawsTheSameLinesAgain) {
  fractal::RecordingSurface recording;
  fractal::ProgramFigure figure(recording);
  figure.FractalClick();
  figure.FractalClick();
  const std::vector<Line>& twice = recording.Lines();
  ASSERT_EQ(twice.size(), 2 * lines_.size());
  EXPECT_TRUE(std::equal(lines_.begin(), lines_.end(), twice.begin()));
  EXPECT_TRUE(std::equal(lines_.begin(), lines_.end(), twice.begin() + lines_.size()));
}

// A star of depth 0 or less is the six pentagons of the figure's first level alone: the five
// outer ones (each followed in the figure by a star of 1554 pentagons) and the central one.
class ShallowStarTest : public PentagonFigureTest,
                        public testing::WithParamInterface<std::int32_t> {};

TEST_P(ShallowStarTest, DrawsSixPentagonsOnly) {
  fractal::RecordingSurface recording;
  fractal::ProgramFigure(recording).Draw_Star(GetParam(), 300.0, 250.0, 85.0, std::numbers::pi / 2);
  const std::vector<Line>& star = recording.Lines();
  ASSERT_EQ(star.size(), 30u);
  for (std::size_t p = 0; p < 6; ++p) {
    const std::span<const Line> drawn = Pentagon(star, p);
    const std::span<const Line> expected = Pentagon(lines_, p * 1555);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), expected.begin(), expected.end()))
        << "pentagon " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(DepthZeroOrLess, ShallowStarTest,
                         testing::Values(0, -1, std::numeric_limits<std::int32_t>::min()));

}  // namespace
