// Checks the line rasterizer against the pixels that the Windows graphics interface (GDI)
// draws for the same lines.
#include "platform/raster/line_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace platform {

void PrintTo(Point p, std::ostream* os) {
  *os << '(' << p.x << ", " << p.y << ')';
}

namespace {

struct GdiLine {
  Point from;
  Point to;
  std::vector<Point> pixels;
};

void PrintTo(const GdiLine& line, std::ostream* os) {
  *os << "line ";
  PrintTo(line.from, os);
  *os << " - ";
  PrintTo(line.to, os);
}

// The expected pixels are GDI's: each line was drawn alone with MoveToEx/LineTo and the
// default pen, on a memory DIB and on a window, by tests/win32/gdi_line_probe under Wine,
// and the pixels it set were read back. They are listed from the start point on (GDI's
// lines have one pixel per step of the major axis). Exact ties: (4, 1), (6, 3), (-20, -10)
// to (10, 5) and their mirror images in every octant; slopes 1/2 and 2, horizontal,
// vertical, diagonal, single pixel and zero length; and a few lines without ties.
const GdiLine kGdiLines[] = {
    {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
    {{0, 0}, {4, -1}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}}},
    {{0, 0}, {-4, 1}, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 1}}},
    {{0, 0}, {-4, -1}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}}},
    {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
    {{0, 0}, {1, -4}, {{0, 0}, {0, -1}, {0, -2}, {1, -3}}},
    {{0, 0}, {-1, 4}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}}},
    {{0, 0}, {-1, -4}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}}},
    {{0, 0}, {6, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {{0, 0}, {-6, -3}, {{0, 0}, {-1, -1}, {-2, -1}, {-3, -2}, {-4, -2}, {-5, -3}}},
    {{0, 0}, {6, -3}, {{0, 0}, {1, -1}, {2, -1}, {3, -2}, {4, -2}, {5, -3}}},
    {{0, 0}, {-6, 3}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}, {-5, 2}}},
    {{0, 0}, {3, 6}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {{0, 0}, {-3, -6}, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}, {-2, -4}, {-3, -5}}},
    {{0, 0}, {3, -6}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
    {{0, 0}, {-3, 6}, {{0, 0}, {-1, 1}, {-1, 2}, {-2, 3}, {-2, 4}, {-3, 5}}},
    {{10, 20},
     {18, 22},
     {{10, 20}, {11, 20}, {12, 20}, {13, 21}, {14, 21}, {15, 21}, {16, 21}, {17, 22}}},
    {{10, 20}, {2, 18}, {{10, 20}, {9, 20}, {8, 19}, {7, 19}, {6, 19}, {5, 19}, {4, 18}, {3, 18}}},
    {{10, 20},
     {12, 28},
     {{10, 20}, {10, 21}, {10, 22}, {11, 23}, {11, 24}, {11, 25}, {11, 26}, {12, 27}}},
    {{10, 20}, {8, 12}, {{10, 20}, {10, 19}, {9, 18}, {9, 17}, {9, 16}, {9, 15}, {8, 14}, {8, 13}}},
    {{5, 5}, {10, 5}, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
    {{5, 5}, {0, 5}, {{5, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}}},
    {{5, 5}, {5, 10}, {{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}}},
    {{5, 5}, {5, 0}, {{5, 5}, {5, 4}, {5, 3}, {5, 2}, {5, 1}}},
    {{5, 5}, {9, 9}, {{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
    {{5, 5}, {1, 1}, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
    {{5, 5}, {9, 1}, {{5, 5}, {6, 4}, {7, 3}, {8, 2}}},
    {{5, 5}, {1, 9}, {{5, 5}, {4, 6}, {3, 7}, {2, 8}}},
    {{5, 5}, {6, 5}, {{5, 5}}},
    {{5, 5}, {5, 6}, {{5, 5}}},
    {{5, 5}, {4, 4}, {{5, 5}}},
    {{5, 5}, {6, 4}, {{5, 5}}},
    {{5, 5}, {5, 5}, {}},
    {{0, 0}, {7, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}},
    {{0, 0}, {-7, -3}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}, {-6, -3}}},
    {{0, 0}, {3, 7}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}}},
    {{0, 0}, {-3, -7}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}, {-3, -6}}},
    {{-20, -10}, {10, 5}, {{-20, -10}, {-19, -10}, {-18, -9}, {-17, -9}, {-16, -8}, {-15, -8},
                           {-14, -7},  {-13, -7},  {-12, -6}, {-11, -6}, {-10, -5}, {-9, -5},
                           {-8, -4},   {-7, -4},   {-6, -3},  {-5, -3},  {-4, -2},  {-3, -2},
                           {-2, -1},   {-1, -1},   {0, 0},    {1, 0},    {2, 1},    {3, 1},
                           {4, 2},     {5, 2},     {6, 3},    {7, 3},    {8, 4},    {9, 4}}},
    {{103, 47},
     {93, 52},
     {{103, 47},
      {102, 47},
      {101, 48},
      {100, 48},
      {99, 49},
      {98, 49},
      {97, 50},
      {96, 50},
      {95, 51},
      {94, 51}}},
    {{103, 47},
     {98, 37},
     {{103, 47},
      {102, 46},
      {102, 45},
      {101, 44},
      {101, 43},
      {100, 42},
      {100, 41},
      {99, 40},
      {99, 39},
      {98, 38}}},
    {{0, 0}, {2, 1}, {{0, 0}, {1, 0}}},
    {{0, 0}, {-2, -1}, {{0, 0}, {-1, -1}}},
    {{0, 0}, {1, 2}, {{0, 0}, {0, 1}}},
    {{0, 0}, {-1, -2}, {{0, 0}, {-1, -1}}},
};

class LineRasterGdiTest : public ::testing::TestWithParam<GdiLine> {};

TEST_P(LineRasterGdiTest, DrawsGdisPixelsFromTheStartPoint) {
  const GdiLine& line = GetParam();
  std::vector<Point> pixels;
  RasterizeLine(line.from, line.to, pixels);
  EXPECT_EQ(pixels, line.pixels);
}

INSTANTIATE_TEST_SUITE_P(Octants, LineRasterGdiTest, ::testing::ValuesIn(kGdiLines));

TEST(LineRasterTest, AppendsToWhatIsAlreadyThere) {
  std::vector<Point> pixels{{7, 7}};
  RasterizeLine({0, 0}, {2, 1}, pixels);
  RasterizeLine({5, 5}, {5, 3}, pixels);
  EXPECT_EQ(pixels, (std::vector<Point>{{7, 7}, {0, 0}, {1, 0}, {5, 5}, {5, 4}}));
}

// Ties go to the smaller coordinate whichever way a line runs, so a line drawn backwards
// covers the same pixels, only with the other end point left out. The figure draws every
// shared edge once from each side and relies on this.
TEST(LineRasterTest, BackwardsLineCoversTheSamePixels) {
  const Point a{50, 40};
  for (std::int32_t dx = -12; dx <= 12; ++dx) {
    for (std::int32_t dy = -12; dy <= 12; ++dy) {
      const Point b{a.x + dx, a.y + dy};
      std::vector<Point> forwards{b};
      RasterizeLine(a, b, forwards);
      std::vector<Point> backwards{a};
      RasterizeLine(b, a, backwards);
      const auto by_row = [](Point p, Point q) { return p.y != q.y ? p.y < q.y : p.x < q.x; };
      std::sort(forwards.begin(), forwards.end(), by_row);
      std::sort(backwards.begin(), backwards.end(), by_row);
      EXPECT_EQ(forwards, backwards) << "dx " << dx << " dy " << dy;
    }
  }
}

// Lines of one or two pixels are not walked; they, and the lines just longer, have the pixels
// of the walk, in its order.
TEST(LineRasterTest, ShortLinesHaveTheWalksPixels) {
  const Point from{-7, 9};
  for (std::int32_t dx = -3; dx <= 3; ++dx) {
    for (std::int32_t dy = -3; dy <= 3; ++dy) {
      const Point to{from.x + dx, from.y + dy};
      std::vector<Point> walked;
      const raster_detail::LineWalk walk = raster_detail::WalkOf(from, to);
      raster_detail::Walk(walk, 0, walk.length, [&walked](Point p) { walked.push_back(p); });
      std::vector<Point> pixels;
      RasterizeLine(from, to, pixels);
      EXPECT_EQ(pixels, walked) << "dx " << dx << " dy " << dy;
    }
  }
}

std::vector<Point> PixelsIn(Point from, Point to, const Rect& clip) {
  std::vector<Point> pixels;
  ForEachLinePixelIn(from, to, clip, [&pixels](Point p) { pixels.push_back(p); });
  return pixels;
}

std::vector<Point> WholeLineFiltered(Point from, Point to, const Rect& clip) {
  std::vector<Point> pixels;
  ForEachLinePixel(from, to, [&](Point p) {
    if (clip.Contains(p)) pixels.push_back(p);
  });
  return pixels;
}

// The clipped walk gives the pixels of the whole line that lie in the clip, in the same
// order: every line from a point of a 9 x 9 square to every point of a 17 x 17 square around
// it (all octants, ties, horizontal, vertical and diagonal lines), against clips that cut off
// each side, both ends, a middle part, a single row or column, or nothing.
TEST(LineRasterTest, ClippedWalkDrawsTheWholeLinesPixelsInsideTheClip) {
  const Rect kClips[] = {
      {0, 0, 1, 1},         {-3, -3, 3, 3},    {-8, -8, 9, 9},    {2, -20, 3, 20},
      {-20, 2, 20, 3},      {-1, -20, 20, 20}, {-20, -20, 1, 20}, {-20, 1, 20, 20},
      {-20, -20, 20, -1},   {4, 4, 4, 9},      {-5, -2, 6, 3},    {-2, -5, 3, 6},
      {100, 100, 200, 200},
  };
  for (const Rect& clip : kClips) {
    for (std::int32_t x1 = -4; x1 <= 4; ++x1) {
      for (std::int32_t y1 = -4; y1 <= 4; ++y1) {
        for (std::int32_t x2 = -8; x2 <= 8; ++x2) {
          for (std::int32_t y2 = -8; y2 <= 8; ++y2) {
            const Point from{x1, y1};
            const Point to{x2, y2};
            ASSERT_EQ(PixelsIn(from, to, clip), WholeLineFiltered(from, to, clip))
                << "(" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2 << ") in [" << clip.left
                << ", " << clip.top << ", " << clip.right << ", " << clip.bottom << ")";
          }
        }
      }
    }
  }
}

// Long lines: the run inside a small clip far along them, at shallow and steep slopes.
TEST(LineRasterTest, ClippedWalkFindsTheRunFarAlongALongLine) {
  struct LongLine {
    Point from;
    Point to;
    Rect clip;
  };
  const LongLine kLines[] = {
      {{0, 0}, {300001, 7}, {150000, 0, 150010, 10}},
      {{0, 0}, {-300001, 100003}, {-200010, 66660, -199990, 66680}},
      {{5, 300000}, {-99999, -1}, {-50000, 149990, -49990, 150010}},
      {{-100000, -100000}, {100000, 100001}, {0, 0, 3, 3}},
  };
  for (const LongLine& line : kLines) {
    const std::vector<Point> clipped = PixelsIn(line.from, line.to, line.clip);
    EXPECT_FALSE(clipped.empty());
    EXPECT_EQ(clipped, WholeLineFiltered(line.from, line.to, line.clip));
  }
}

// At the corners of the coordinate range a line has the pixels of the same line near the
// origin, moved.
TEST(LineRasterTest, LinesAtTheEdgesOfTheCoordinateRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  std::vector<Point> near_origin;
  RasterizeLine({0, 0}, {-7, 3}, near_origin);
  std::vector<Point> far;
  RasterizeLine({kMax, kMin}, {kMax - 7, kMin + 3}, far);
  ASSERT_EQ(far.size(), near_origin.size());
  for (std::size_t i = 0; i < far.size(); ++i) {
    EXPECT_EQ(far[i], (Point{near_origin[i].x + kMax, near_origin[i].y + kMin})) << i;
  }
}

// A line across the whole coordinate range is 2^32 - 1 pixels long; its first steps show
// that its length and direction were not wrapped around.
TEST(LineRasterTest, LineAcrossTheWholeCoordinateRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Enough {};
  std::vector<Point> first;
  try {
    ForEachLinePixel({kMin, kMax}, {kMax, kMin}, [&first](Point p) {
      first.push_back(p);
      if (first.size() == 3) throw Enough{};
    });
  } catch (const Enough&) {
  }
  EXPECT_EQ(first, (std::vector<Point>{{kMin, kMax}, {kMin + 1, kMax - 1}, {kMin + 2, kMax - 2}}));
}

}  // namespace
}  // namespace platform
