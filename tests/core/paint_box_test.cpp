// Lines on a paint box's canvas, at each edge of the paint box: what falls inside is drawn on
// the form, and nothing falls outside. The paint box covers its Width x Height pixels from its
// top left corner, so the column x = Width and the row y = Height are outside.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/paint_box.h"
#include "tests/core/headless_form.h"

namespace platform {
void PrintTo(Point p, std::ostream* os) {
  *os << '(' << p.x << ", " << p.y << ')';
}
}  // namespace platform

namespace {

using platform::Point;
using platform::Rect;

// A paint box of 40 x 30 with room around it on every side.
constexpr platform::Size kFormClient{80, 70};
constexpr Rect kPaintBox = Rect::FromBounds(10, 20, 40, 30);

// A straight run of pixels in the paint box's coordinates: `count` pixels from `first` on,
// `step` apart.
struct Run {
  Point first;
  Point step;
  int count = 0;
};

struct EdgeCase {
  std::string name;
  Point from;
  Point to;
  Run drawn;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

const EdgeCase kEdgeCases[] = {
    {"AcrossTheLeftEdge", {-5, 5}, {6, 5}, {{0, 5}, {1, 0}, 6}},
    {"AcrossTheLeftEdgeLeftwards", {3, 10}, {-5, 10}, {{3, 10}, {-1, 0}, 4}},
    {"AcrossTheRightEdge", {34, 6}, {45, 6}, {{34, 6}, {1, 0}, 6}},
    {"AcrossTheTopEdge", {7, -4}, {7, 4}, {{7, 0}, {0, 1}, 4}},
    {"AcrossTheBottomEdge", {8, 26}, {8, 40}, {{8, 26}, {0, 1}, 4}},
    {"AcrossTheWholeWidth", {-10, 15}, {50, 15}, {{0, 15}, {1, 0}, 40}},
    {"AlongTheLastColumn", {39, -3}, {39, 33}, {{39, 0}, {0, 1}, 30}},
    {"AlongTheLastRow", {-3, 29}, {43, 29}, {{0, 29}, {1, 0}, 40}},
    {"AlongTheRightEdgeOutside", {40, -3}, {40, 33}, {}},
    {"AlongTheBottomEdgeOutside", {-3, 30}, {43, 30}, {}},
    {"AlongTheLeftEdgeOutside", {-1, -3}, {-1, 33}, {}},
    {"AlongTheTopEdgeOutside", {-3, -1}, {43, -1}, {}},
    {"ThroughTheTopLeftCorner", {-3, -3}, {3, 3}, {{0, 0}, {1, 1}, 3}},
    {"ThroughTheTopRightCorner", {36, -3}, {43, 4}, {{39, 0}, {1, 1}, 1}},
    {"ThroughTheBottomLeftCorner", {-3, 26}, {4, 33}, {{0, 29}, {1, 1}, 1}},
    {"ThroughTheBottomRightCorner", {36, 26}, {44, 34}, {{36, 26}, {1, 1}, 4}},
    {"PastTheBottomRightCorner", {37, 27}, {44, 34}, {{37, 27}, {1, 1}, 3}},
};

using PixelSet = std::set<std::pair<std::int32_t, std::int32_t>>;

PixelSet OnForm(const Run& run) {
  PixelSet pixels;
  for (int i = 0; i < run.count; ++i) {
    pixels.emplace(kPaintBox.left + run.first.x + i * run.step.x,
                   kPaintBox.top + run.first.y + i * run.step.y);
  }
  return pixels;
}

// Every pixel of the form's client area that is not its background.
PixelSet DrawnPixels(const platform::HeadlessBackend& screen) {
  const platform::Rgb background = screen.WindowOf(screen.MainForm()).background;
  PixelSet pixels;
  for (std::int32_t y = 0; y < kFormClient.height; ++y) {
    for (std::int32_t x = 0; x < kFormClient.width; ++x) {
      if (screen.PixelAt({x, y}) != background) pixels.emplace(x, y);
    }
  }
  return pixels;
}

class PaintBoxEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(PaintBoxEdges, DrawsOnlyTheLinesPixelsInsideThePaintBox) {
  const EdgeCase& c = GetParam();
  testing_support::HeadlessForm form(kFormClient);
  TPaintBox& paint_box = form.Add<TPaintBox>(kPaintBox);
  form.Show();

  TCanvas* canvas = paint_box.Canvas();
  canvas->MoveTo(c.from.x, c.from.y);
  canvas->LineTo(c.to.x, c.to.y);

  EXPECT_EQ(DrawnPixels(form.Screen()), OnForm(c.drawn));
  EXPECT_EQ(canvas->PenPos(), c.to) << "the pen ends at the end point, drawn or not";
  for (const auto& [x, y] : OnForm(c.drawn)) {
    EXPECT_EQ(form.Screen().PixelAt({x, y}), (platform::Rgb{0, 0, 0})) << "the default pen";
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, PaintBoxEdges, testing::ValuesIn(kEdgeCases),
                         [](const auto& test) { return test.param.name; });

// All the lines above handed over in one run draw what each draws alone, and nothing else.
TEST(PaintBoxRuns, ARunDrawsWhatItsLinesDrawOneByOne) {
  testing_support::HeadlessForm form(kFormClient);
  TPaintBox& paint_box = form.Add<TPaintBox>(kPaintBox);
  form.Show();

  std::vector<platform::LineSegment> run;
  PixelSet expected;
  for (const EdgeCase& c : kEdgeCases) {
    run.push_back({c.from, c.to});
    expected.merge(OnForm(c.drawn));
  }
  paint_box.Canvas()->Lines(run);

  EXPECT_EQ(DrawnPixels(form.Screen()), expected);
  EXPECT_EQ(paint_box.Canvas()->PenPos(), run.back().to);
}

}  // namespace
