/*
 * Records the lines the figure draws, rasterizes each and moves the points into client
 * coordinates, keeping those that can be seen. Lines share pixels, so the result is sorted and
 * stripped of repeats at the end.
 */
#include "tests/support/win32/figure_pixels.h"

#include <algorithm>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"
#include "platform/raster/line_raster.h"

namespace win32_tests {

std::vector<platform::Point> ExpectedFigurePixels(const platform::Rect& visible) {
  fractal::RecordingSurface surface;
  fractal::ProgramFigure(surface).FractalClick();
  const platform::Rect shown = visible.Intersect(kPaintBox);
  std::vector<platform::Point> line;
  std::vector<platform::Point> pixels;
  for (const fractal::Line& l : surface.Lines()) {
    line.clear();
    platform::RasterizeLine({l.x1, l.y1}, {l.x2, l.y2}, line);
    for (const platform::Point p : line) {
      // The figure's 0,0 is the paint box's corner, which is 8,8 in the client area.
      const platform::Point client{p.x + kPaintBox.left, p.y + kPaintBox.top};
      if (shown.Contains(client)) pixels.push_back(client);
    }
  }
  const auto by_row = [](platform::Point a, platform::Point b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  };
  std::ranges::sort(pixels, by_row);
  // unique drops only neighbours that are equal, so it needs the sort before it.
  const auto [first, last] = std::ranges::unique(pixels);
  pixels.erase(first, last);
  return pixels;
}

}  // namespace win32_tests
