// The figure's lines reach the canvas's device through CanvasLineSurface: all of them, in
// their order, in runs no longer than the surface holds, by the time the surface goes, and
// also when an exception makes it go.
#include "mainwindow/canvas_line_surface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using platform::LineSegment;

class RecordingDevice final : public TCanvasDevice {
 public:
  void DrawCanvasLines(std::span<const LineSegment> lines, const TPen& /*pen*/) noexcept override {
    runs.emplace_back(lines.begin(), lines.end());
  }

  std::vector<LineSegment> AllLines() const {
    std::vector<LineSegment> all;
    for (const auto& run : runs) all.insert(all.end(), run.begin(), run.end());
    return all;
  }

  std::vector<std::vector<LineSegment>> runs;
};

// Lines that all differ, so that a lost, repeated or reordered one shows.
std::vector<LineSegment> NumberedLines(std::size_t count) {
  std::vector<LineSegment> lines;
  for (std::size_t i = 0; i < count; ++i) {
    const auto n = static_cast<std::int32_t>(i);
    lines.push_back({{n, -n}, {n + 1, 2 * n}});
  }
  return lines;
}

void Draw(fractal::LineSurface& surface, const std::vector<LineSegment>& lines) {
  for (const LineSegment& line : lines) {
    surface.Line(line.from.x, line.from.y, line.to.x, line.to.y);
  }
}

TEST(CanvasLineSurface, HandsEveryLineToTheCanvasInOrderInRunsItHolds) {
  constexpr std::size_t kRun = CanvasLineSurface::kRunLength;
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, kRun - 1, kRun, kRun + 1,
                                  2 * kRun + 3}) {
    RecordingDevice device;
    TCanvas canvas(device);
    const std::vector<LineSegment> lines = NumberedLines(count);
    {
      CanvasLineSurface surface(canvas);
      Draw(surface, lines);
      EXPECT_EQ(device.runs.size(), count / kRun) << count << " lines: only full runs so far";
    }
    EXPECT_EQ(device.AllLines(), lines) << count << " lines";
    EXPECT_EQ(device.runs.size(), (count + kRun - 1) / kRun) << count << " lines";
    for (const auto& run : device.runs) EXPECT_LE(run.size(), kRun);
    if (count > 0) {
      EXPECT_EQ(canvas.PenPos(), lines.back().to) << count << " lines";
    }
  }
}

TEST(CanvasLineSurface, LinesDrawnBeforeAnExceptionReachTheCanvas) {
  RecordingDevice device;
  TCanvas canvas(device);
  const std::vector<LineSegment> lines = NumberedLines(CanvasLineSurface::kRunLength + 5);
  try {
    CanvasLineSurface surface(canvas);
    Draw(surface, lines);
    throw std::runtime_error("the drawing fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(device.AllLines(), lines);
}

}  // namespace
