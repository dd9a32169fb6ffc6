// Draws thousands of lines with the real GDI (under Wine on Linux) and checks that
// platform::RasterizeLine predicts every pixel: on a memory DIB and on a window, unclipped
// and clipped, with the viewport origin moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/win32/gdi_line_capture.h"
#include "platform/raster/line_raster.h"

namespace gdiprobe {
namespace {

using platform::Point;
using platform::Rect;

struct Line {
  Point from;
  Point to;
};

// Uniform in [low, high]; written out so that the lines do not depend on the standard
// library's distributions.
std::int32_t Uniform(std::mt19937& random, std::int32_t low, std::int32_t high) {
  const std::uint32_t span = static_cast<std::uint32_t>(high - low) + 1;
  return low + static_cast<std::int32_t>(random() % span);
}

// Lines whose exact path passes through pixel halves: major length 2a, minor length an
// odd multiple of the same factor, in all eight octants.
std::vector<Line> TieLines(std::mt19937& random) {
  std::vector<Line> lines;
  for (int i = 0; i < 800; ++i) {
    const std::int32_t factor = Uniform(random, 1, 3);
    const std::int32_t half = Uniform(random, 1, 30);
    const std::int32_t major = 2 * half * factor;
    const std::int32_t minor = (2 * Uniform(random, 0, half - 1) + 1) * factor;
    const std::int32_t sign_x = Uniform(random, 0, 1) != 0 ? 1 : -1;
    const std::int32_t sign_y = Uniform(random, 0, 1) != 0 ? 1 : -1;
    const Point from{Uniform(random, 0, 400), Uniform(random, 0, 400)};
    const bool x_major = Uniform(random, 0, 1) != 0;
    const std::int32_t dx = sign_x * (x_major ? major : minor);
    const std::int32_t dy = sign_y * (x_major ? minor : major);
    lines.push_back({from, {from.x + dx, from.y + dy}});
  }
  return lines;
}

// Every direction and length up to 10 pixels from one point.
std::vector<Line> ShortLines() {
  std::vector<Line> lines;
  for (std::int32_t dx = -10; dx <= 10; ++dx) {
    for (std::int32_t dy = -10; dy <= 10; ++dy) lines.push_back({{200, 150}, {200 + dx, 150 + dy}});
  }
  return lines;
}

std::vector<Line> RandomLines(std::mt19937& random, int count) {
  std::vector<Line> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back({{Uniform(random, -30, 600), Uniform(random, -30, 600)},
                     {Uniform(random, -30, 600), Uniform(random, -30, 600)}});
  }
  return lines;
}

// Lines through the surface whose end points lie thousands of pixels outside it.
std::vector<Line> FarLines(std::mt19937& random) {
  std::vector<Line> lines;
  for (int i = 0; i < 200; ++i) {
    const Point middle{Uniform(random, 0, 600), Uniform(random, 0, 600)};
    const Point half{Uniform(random, -9000, 9000), Uniform(random, -9000, 9000)};
    lines.push_back(
        {{middle.x - half.x, middle.y - half.y}, {middle.x + half.x, middle.y + half.y}});
  }
  return lines;
}

std::vector<Line> AllLines() {
  std::mt19937 random(20240611);
  std::vector<Line> lines = ShortLines();
  for (const auto& more : {TieLines(random), RandomLines(random, 2500), FarLines(random)}) {
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

std::vector<Point> Predicted(const Line& line, const Rect& visible) {
  std::vector<Point> all;
  platform::RasterizeLine(line.from, line.to, all);
  std::vector<Point> shown;
  for (Point p : all) {
    if (visible.Contains(p)) shown.push_back(p);
  }
  std::sort(shown.begin(), shown.end(),
            [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return shown;
}

std::string Describe(const Line& line, const std::vector<Point>& gdi,
                     const std::vector<Point>& ours) {
  std::ostringstream text;
  text << "line (" << line.from.x << ", " << line.from.y << ") - (" << line.to.x << ", "
       << line.to.y << ")\n  gdi: ";
  for (Point p : gdi) text << ' ' << p.x << ',' << p.y;
  text << "\n  ours:";
  for (Point p : ours) text << ' ' << p.x << ',' << p.y;
  return text.str();
}

struct GdiSetup {
  const char* name;
  CaptureOptions options;
  bool short_lines_only;  // GetPixel read-back is too slow for thousands of long lines
};

void PrintTo(const GdiSetup& setup, std::ostream* os) {
  *os << setup.name;
}

class GdiLineRasterTest : public ::testing::TestWithParam<GdiSetup> {};

TEST_P(GdiLineRasterTest, RasterizeLinePredictsEveryPixel) {
  const GdiSetup& setup = GetParam();
  std::optional<GdiLineCapture> capture;
  try {
    capture.emplace(setup.options);
  } catch (const std::runtime_error& error) {
    if (setup.options.surface == Surface::kWindow) {
      GTEST_SKIP() << "no window can be shown (is DISPLAY set for Wine?): " << error.what();
    }
    throw;
  }
  const Rect visible = capture->Visible();
  const std::vector<Line> lines = setup.short_lines_only ? ShortLines() : AllLines();
  int mismatches = 0;
  int clipped = 0;  // lines of which some, but not all, pixels are visible
  std::size_t pixels = 0;
  for (const Line& line : lines) {
    const std::vector<Point> gdi = capture->Draw(line.from, line.to);
    const std::vector<Point> ours = Predicted(line, visible);
    pixels += gdi.size();
    std::vector<Point> whole;
    platform::RasterizeLine(line.from, line.to, whole);
    if (!gdi.empty() && gdi.size() < whole.size()) ++clipped;
    if (gdi != ours && ++mismatches <= 5) {
      ADD_FAILURE() << Describe(line, gdi, ours);
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << lines.size() << " lines";
  EXPECT_GT(pixels, lines.size());
  if (setup.options.clip || setup.options.clip_region) {
    EXPECT_GT(clipped, 500);
  }
}

// The window setup with the moved origin and a clip region mirrors how the program's
// paint box is drawn on: the window's DC, origin at the paint box, clipped to its
// 585 x 497 pixels.
INSTANTIATE_TEST_SUITE_P(
    Gdi, GdiLineRasterTest,
    ::testing::Values(
        GdiSetup{"MemoryDib", {Surface::kMemoryDib, Readback::kBitBlt, {64, 64}, {}, {}}, false},
        GdiSetup{"MemoryDibGetPixel",
                 {Surface::kMemoryDib, Readback::kGetPixel, {64, 64}, {}, {}},
                 true},
        GdiSetup{"MemoryDibClipRect",
                 {Surface::kMemoryDib, Readback::kBitBlt, {37, 100}, Rect{100, 80, 400, 300}, {}},
                 false},
        GdiSetup{"Window", {Surface::kWindow, Readback::kBitBlt, {64, 64}, {}, {}}, false},
        GdiSetup{"WindowGetPixel", {Surface::kWindow, Readback::kGetPixel, {64, 64}, {}, {}}, true},
        GdiSetup{"WindowPaintBoxClip",
                 {Surface::kWindow, Readback::kBitBlt, {30, 40}, {}, Rect{30, 40, 615, 537}},
                 false}),
    [](const ::testing::TestParamInfo<GdiSetup>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace gdiprobe
