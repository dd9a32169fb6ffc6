// The bare window drawing each line with MoveToEx and LineTo, as the simplest Win32 program
// would.
#include "bench/win32/bare_window.h"

int main() {
  return bare_window::Run([](HDC dc, std::span<const platform::LineSegment> lines) {
    for (const platform::LineSegment& line : lines) {
      MoveToEx(dc, line.from.x, line.from.y, nullptr);
      LineTo(dc, line.to.x, line.to.y);
    }
  });
}
