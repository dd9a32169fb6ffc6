// Checks the line mask against the rasterizer: a mask holds exactly the pixels that
// ForEachLinePixelIn gives for its lines within its area, in its documented layout, with a box
// around them; short lines, which it sets from patterns, long lines and lines that cross the
// area's edges alike.
#include "platform/raster/line_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "platform/raster/line_raster.h"
#include "tests/support/figure_segments.h"

namespace platform {

void PrintTo(const Rect& rect, std::ostream* os) {
  *os << '[' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ')';
}

namespace {

using Line = LineSegment;

// The words a mask of `area` should hold for `lines`, laid out as LineMask::Row documents.
std::vector<std::uint32_t> ExpectedWords(const std::vector<Line>& lines, const Rect& area) {
  const std::size_t row_words = static_cast<std::size_t>(area.Width() + 31) / 32;
  std::vector<std::uint32_t> words(row_words * static_cast<std::size_t>(area.Height()), 0);
  for (const Line& line : lines) {
    ForEachLinePixelIn(line.from, line.to, area, [&](Point p) {
      const auto x = static_cast<std::size_t>(p.x - area.left);
      const auto y = static_cast<std::size_t>(p.y - area.top);
      words[y * row_words + x / 32] |= std::uint32_t{1} << (x % 32);
    });
  }
  return words;
}

std::vector<std::uint32_t> WordsOf(const LineMask& mask) {
  std::vector<std::uint32_t> words;
  for (std::int32_t y = 0; y < mask.Extent().height; ++y) {
    words.insert(words.end(), mask.Row(y), mask.Row(y) + mask.RowWords());
  }
  return words;
}

// The smallest box around the pixels that a mask of `area` should hold for `lines`, in mask
// coordinates.
Rect ExpectedBounds(const std::vector<Line>& lines, const Rect& area) {
  Rect bounds{area.Width(), area.Height(), 0, 0};
  for (const Line& line : lines) {
    ForEachLinePixelIn(line.from, line.to, area, [&](Point p) {
      bounds = {std::min(bounds.left, p.x - area.left), std::min(bounds.top, p.y - area.top),
                std::max(bounds.right, p.x - area.left + 1),
                std::max(bounds.bottom, p.y - area.top + 1)};
    });
  }
  return bounds;
}

// An area of three words a row, its last one partly used, away from the origin.
constexpr Rect kArea{-3, 5, 67, 25};

// Every line of up to 9 pixels either way (short ones from patterns, a little longer ones
// pixel by pixel) from every column of the area and one beyond each side, at its top and
// bottom rows, one row in, one row outside, and the middle: at every bit of a word, at the
// end of a row and of the mask, and across each edge.
TEST(LineMaskTest, EachLineAloneHoldsTheRasterizersPixelsInsideTheArea) {
  const std::int32_t rows[] = {kArea.top - 1,    kArea.top,        kArea.top + 1, 15,
                               kArea.bottom - 2, kArea.bottom - 1, kArea.bottom};
  LineMask mask;
  mask.Reset(kArea);
  for (std::int32_t x = kArea.left - 1; x <= kArea.right; ++x) {
    for (const std::int32_t y : rows) {
      for (std::int32_t dx = -9; dx <= 9; ++dx) {
        for (std::int32_t dy = -9; dy <= 9; ++dy) {
          const Line line{{x, y}, {x + dx, y + dy}};
          mask.Add({&line, 1});
          ASSERT_EQ(WordsOf(mask), ExpectedWords({line}, kArea))
              << "(" << x << ", " << y << ") - (" << x + dx << ", " << y + dy << ")";
          ASSERT_EQ(mask.Bounds(), ExpectedBounds({line}, kArea))
              << "(" << x << ", " << y << ") - (" << x + dx << ", " << y + dy << ")";
          mask.Clear();
        }
      }
    }
  }
}

// Long lines between points around and inside the area, many across it, each alone.
TEST(LineMaskTest, LongLinesHoldTheRasterizersPixelsInsideTheArea) {
  const Point points[] = {{-40, -30}, {-3, 5},   {66, 24}, {100, 60}, {-50, 15}, {120, 16},
                          {30, -100}, {31, 200}, {-4, 26}, {67, 4},   {0, 6},    {60, 23}};
  LineMask mask;
  mask.Reset(kArea);
  for (const Point from : points) {
    for (const Point to : points) {
      const Line line{from, to};
      mask.Add({&line, 1});
      ASSERT_EQ(WordsOf(mask), ExpectedWords({line}, kArea))
          << "(" << from.x << ", " << from.y << ") - (" << to.x << ", " << to.y << ")";
      ASSERT_EQ(mask.Bounds(), ExpectedBounds({line}, kArea));
      mask.Clear();
    }
  }
}

// The whole figure gathered in one mask, as a press draws it on the program's paint box: with
// all of it inside, and cut to the window's first size, with a mask used before for something
// else, then cleared and used again.
TEST(LineMaskTest, TheFiguresLinesGatheredInOneMask) {
  const std::vector<Line> lines = figure_support::FigureSegments();
  const Rect areas[] = {{0, 0, 585, 497}, {0, 0, 312, 232}, {150, 100, 451, 401}};
  LineMask mask;
  mask.Reset({0, 0, 40, 40});
  const Line diagonal{{0, 0}, {39, 39}};
  mask.Add({&diagonal, 1});
  for (const Rect& area : areas) {
    mask.Reset(area);
    for (int use = 0; use < 2; ++use) {
      // In runs of 256, as the figure's surface hands them over.
      for (std::size_t first = 0; first < lines.size(); first += 256) {
        mask.Add(std::span(lines).subspan(first, std::min<std::size_t>(256, lines.size() - first)));
      }
      EXPECT_EQ(WordsOf(mask), ExpectedWords(lines, area))
          << "area [" << area.left << ", " << area.top << ", " << area.right << ", " << area.bottom
          << "), use " << use;
      EXPECT_EQ(mask.Bounds(), ExpectedBounds(lines, area));
      mask.Clear();
      EXPECT_TRUE(mask.Bounds().IsEmpty());
      EXPECT_EQ(WordsOf(mask), ExpectedWords({}, area));
    }
  }
}

// The boxes that Cover should give for the words a mask holds: in each band of kCoverRows
// rows, each run of columns with a pixel set in the band, runs less than kCoverGap columns
// apart joined.
std::vector<Rect> ExpectedCover(const std::vector<std::uint32_t>& words, Size extent) {
  const std::size_t row_words = static_cast<std::size_t>(extent.width + 31) / 32;
  std::vector<Rect> boxes;
  for (std::int32_t top = 0; top < extent.height; top += LineMask::kCoverRows) {
    const std::int32_t bottom = std::min(top + LineMask::kCoverRows, extent.height);
    const auto column_set = [&](std::int32_t x) {
      for (std::int32_t y = top; y < bottom; ++y) {
        const std::uint32_t word =
            words[static_cast<std::size_t>(y) * row_words + static_cast<std::size_t>(x) / 32];
        if ((word >> (x % 32) & 1) != 0) return true;
      }
      return false;
    };
    bool in_band = false;
    for (std::int32_t x = 0; x < extent.width; ++x) {
      if (!column_set(x)) continue;
      if (in_band && x - boxes.back().right < LineMask::kCoverGap) {
        boxes.back().right = x + 1;
      } else {
        boxes.push_back({x, top, x + 1, bottom});
        in_band = true;
      }
    }
  }
  return boxes;
}

// The boxes around the pixels, for lines cut by the area's edges, runs across the edges of
// words and gaps just below and at kCoverGap, a mask of one band that is not full, and the
// whole figure inside and cut to the window's first size; none before a line is added,
// whatever the vector held.
TEST(LineMaskTest, CoverBoxesEveryRunOfColumnsWithPixelsInEachBand) {
  const struct {
    Rect area;
    std::vector<Line> lines;
  } cases[] = {
      {kArea, {{{-10, 4}, {80, 30}}, {{20, 30}, {21, 0}}, {{60, 5}, {62, 6}}}},
      {{0, 0, 100, 5}, {{{0, 0}, {31, 0}}, {{64, 4}, {99, 2}}}},
      {{0, 0, 100, 16},
       {{{30, 0}, {34, 0}},
        {{41, 1}, {44, 1}},
        {{52, 2}, {54, 2}},
        {{63, 9}, {65, 9}},
        {{72, 10}, {73, 10}},
        {{95, 12}, {99, 12}}}},
      {{0, 0, 585, 497}, figure_support::FigureSegments()},
      {{0, 0, 312, 232}, figure_support::FigureSegments()},
  };
  LineMask mask;
  std::vector<Rect> boxes{{1, 2, 3, 4}};
  for (const auto& c : cases) {
    mask.Reset(c.area);
    mask.Cover(boxes);
    EXPECT_TRUE(boxes.empty());
    mask.Add(c.lines);
    mask.Cover(boxes);
    const std::vector<Rect> expected = ExpectedCover(ExpectedWords(c.lines, c.area), mask.Extent());
    EXPECT_EQ(boxes, expected) << "area [" << c.area.left << ", " << c.area.top << ", "
                               << c.area.right << ", " << c.area.bottom << ")";
  }
}

TEST(LineMaskTest, AnEmptyAreaKeepsNothing) {
  LineMask mask;
  mask.Reset({10, 10, 10, 30});
  const Line lines[] = {{{0, 20}, {30, 20}}, {{10, 15}, {11, 16}}};
  mask.Add(lines);
  EXPECT_EQ(mask.Extent(), (Size{0, 20}));
  EXPECT_TRUE(mask.Bounds().IsEmpty());
}

}  // namespace
}  // namespace platform
