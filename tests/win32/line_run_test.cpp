// The Win32 backend's runs of lines (platform/win32/line_run.h) against GDI's own MoveToEx and
// LineTo, under the real GDI: the same pixels on a memory DIB and on a window, unclipped and
// clipped, for the figure's lines and for lines of every kind, whole and in runs of any length;
// and the current position left where LineTo leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/line_run.h"
#include "tests/support/figure_segments.h"
#include "tests/win32/gdi_line_capture.h"

namespace gdiprobe {
namespace {

using platform::LineSegment;
using platform::Point;
using platform::Rect;

// Lines of every length and direction, zero-length ones, lines along and across the surface's
// edges and lines whose end points lie far outside it; some share end points.
std::vector<LineSegment> MixedLines() {
  std::mt19937 random(7321);
  const auto uniform = [&random](std::int32_t low, std::int32_t high) {
    return low + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(high - low + 1));
  };
  std::vector<LineSegment> lines;
  for (int i = 0; i < 3000; ++i) {
    const Point from{uniform(-80, 700), uniform(-80, 700)};
    switch (i % 6) {
      case 0:
        lines.push_back({from, from});
        break;
      case 1:
        lines.push_back({from, {from.x + uniform(-3, 3), from.y + uniform(-3, 3)}});
        break;
      case 2:
        lines.push_back({from, {uniform(-9000, 9000), uniform(-9000, 9000)}});
        break;
      case 3:  // goes on from where the last one ended
        lines.push_back({lines.back().to, from});
        break;
      default:
        lines.push_back({from, {uniform(-80, 700), uniform(-80, 700)}});
        break;
    }
  }
  return lines;
}

struct RunSetup {
  const char* name;
  CaptureOptions options;
};

void PrintTo(const RunSetup& setup, std::ostream* os) {
  *os << setup.name;
}

class LineRunTest : public testing::TestWithParam<RunSetup> {
 protected:
  void SetUp() override {
    try {
      capture_.emplace(GetParam().options);
    } catch (const std::runtime_error& error) {
      if (GetParam().options.surface == Surface::kWindow) {
        GTEST_SKIP() << "no window can be shown (is DISPLAY set for Wine?): " << error.what();
      }
      throw;
    }
  }

  // The pixels of the lines drawn with MoveToEx and LineTo, one line after the other.
  std::vector<Point> OneByOne(const std::vector<LineSegment>& lines) {
    return capture_->DrawWith([&lines](HDC dc) {
      for (const LineSegment& line : lines) {
        MoveToEx(dc, line.from.x, line.from.y, nullptr);
        LineTo(dc, line.to.x, line.to.y);
      }
    });
  }

  // The pixels of the lines drawn in runs of `run_length` (all at once with 0); `positions`
  // receives the current position after each run.
  std::vector<Point> InRuns(const std::vector<LineSegment>& lines, std::size_t run_length,
                            std::vector<Point>& positions) {
    return capture_->DrawWith([&](HDC dc) {
      const std::span<const LineSegment> all(lines);
      const std::size_t length = run_length == 0 ? lines.size() : run_length;
      for (std::size_t start = 0; start < lines.size(); start += length) {
        const auto run = all.subspan(start, std::min(length, lines.size() - start));
        ASSERT_TRUE(platform::DrawLineRun(dc, run));
        POINT position{};
        GetCurrentPositionEx(dc, &position);
        positions.push_back({position.x, position.y});
      }
    });
  }

  std::optional<GdiLineCapture> capture_;
};

TEST_P(LineRunTest, DrawsWhatMoveToAndLineToDrawAndEndsAtTheLastLine) {
  struct Lines {
    const char* name;
    std::vector<LineSegment> lines;
  };
  const Lines cases[] = {{"the figure", figure_support::FigureSegments()},
                         {"mixed lines", MixedLines()}};
  // All in one run (more lines than one PolyPolyline call takes), one line a run, and runs
  // that end on and beside the size of one call.
  for (const Lines& lines : cases) {
    const std::vector<Point> expected = OneByOne(lines.lines);
    EXPECT_GT(expected.size(), 1000u) << lines.name;  // something to compare
    for (const std::size_t run_length : {0u, 1u, 511u, 512u, 513u, 1024u}) {
      if (run_length == 1u && lines.lines.size() > 5000) continue;  // the same, only slower
      std::vector<Point> positions;
      EXPECT_TRUE(InRuns(lines.lines, run_length, positions) == expected)
          << lines.name << " in runs of " << run_length << " lines differ";
      const std::size_t length = run_length == 0 ? lines.lines.size() : run_length;
      std::vector<Point> ends;
      for (std::size_t end = length; end < lines.lines.size() + length; end += length) {
        ends.push_back(lines.lines[std::min(end, lines.lines.size()) - 1].to);
      }
      EXPECT_EQ(positions, ends) << lines.name << " in runs of " << run_length;
    }
  }
}

TEST_P(LineRunTest, AnEmptyRunDrawsNothingAndLeavesThePosition) {
  POINT position{};
  const std::vector<Point> drawn = capture_->DrawWith([&position](HDC dc) {
    MoveToEx(dc, 17, -4, nullptr);
    EXPECT_TRUE(platform::DrawLineRun(dc, {}));
    GetCurrentPositionEx(dc, &position);
  });
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(position.x, 17);
  EXPECT_EQ(position.y, -4);
}

// The last setup is the program's paint box on its window: the window's DC, the origin at the
// paint box, clipped to it.
INSTANTIATE_TEST_SUITE_P(
    Gdi, LineRunTest,
    testing::Values(
        RunSetup{"MemoryDib", {Surface::kMemoryDib, Readback::kBitBlt, {64, 64}, {}, {}}},
        RunSetup{"MemoryDibClipRect",
                 {Surface::kMemoryDib, Readback::kBitBlt, {37, 100}, Rect{100, 80, 400, 300}, {}}},
        RunSetup{"WindowPaintBoxClip",
                 {Surface::kWindow, Readback::kBitBlt, {8, 8}, Rect{0, 0, 585, 497}, {}}}),
    [](const testing::TestParamInfo<RunSetup>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace gdiprobe
