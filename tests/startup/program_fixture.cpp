/*
 * Builds the set of pixels the figure should cover and the set of black pixels a headless screen
 * shows, both in the form's client coordinates, so that a test can compare them with plain
 * equality.
 */
#include "tests/startup/program_fixture.h"

#include <gtest/gtest.h>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"
#include "platform/raster/line_raster.h"

namespace testing_support {

PixelSet FigurePixels() {
  // The figure's lines are relative to the paint box; the offset moves a line point (0, 0) to
  // client pixel (8, 8).
  constexpr platform::Point kPaintBoxOrigin{8, 8};
  fractal::RecordingSurface recording;
  fractal::ProgramFigure(recording).FractalClick();
  PixelSet pixels;
  std::vector<platform::Point> line;
  for (const fractal::Line& l : recording.Lines()) {
    line.clear();
    platform::RasterizeLine({l.x1, l.y1}, {l.x2, l.y2}, line);
    for (const platform::Point p : line)
      pixels.emplace(p.x + kPaintBoxOrigin.x, p.y + kPaintBoxOrigin.y);
  }
  return pixels;
}

PixelSet BlackPixels(const platform::HeadlessBackend& screen) {
  const platform::Rgb background = screen.WindowOf(screen.MainForm()).background;
  PixelSet black;
  // Stray colours are counted and reported once after the scan, so a badly wrong screen gives one
  // failure instead of thousands.
  int others = 0;
  for (std::int32_t y = 0; y < screen.ClientSize().height; ++y) {
    for (std::int32_t x = 0; x < screen.ClientSize().width; ++x) {
      const platform::Rgb pixel = screen.PixelAt({x, y});
      if (pixel == platform::Rgb{0, 0, 0}) {
        black.emplace(x, y);
      } else if (pixel != background) {
        ++others;
      }
    }
  }
  EXPECT_EQ(others, 0) << "pixels neither black nor background";
  return black;
}

PixelSet ClippedTo(const PixelSet& pixels, const platform::Rect& area) {
  PixelSet clipped;
  for (const auto& [x, y] : pixels) {
    if (area.Contains({x, y})) clipped.emplace(x, y);
  }
  return clipped;
}

}  // namespace testing_support
