// The bare window drawing all the figure's lines with one PolyPolyline call of two-point
// polylines, the fewest calls GDI can be asked to draw them in.
#include <vector>

#include "bench/win32/bare_window.h"

int main() {
  return bare_window::Run([](HDC dc, std::span<const platform::LineSegment> lines) {
    std::vector<POINT> points;
    points.reserve(2 * lines.size());
    for (const platform::LineSegment& line : lines) {
      points.push_back({line.from.x, line.from.y});
      points.push_back({line.to.x, line.to.y});
    }
    const std::vector<DWORD> counts(lines.size(), 2);
    PolyPolyline(dc, points.data(), counts.data(), static_cast<DWORD>(lines.size()));
  });
}
