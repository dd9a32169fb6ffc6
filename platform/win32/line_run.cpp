#include "platform/win32/line_run.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace platform {
namespace {

// Lines per PolyPolyline call; their points stay on the stack (8 KiB).
constexpr std::size_t kLinesPerCall = 512;

constexpr std::array<DWORD, kLinesPerCall> kTwoPointsEach = [] {
  std::array<DWORD, kLinesPerCall> counts{};
  counts.fill(2);
  return counts;
}();

}  // namespace

bool DrawLineRun(HDC dc, std::span<const LineSegment> lines) {
  if (lines.empty()) return true;
  std::array<POINT, 2 * kLinesPerCall> points;
  for (std::size_t start = 0; start < lines.size(); start += kLinesPerCall) {
    const std::span<const LineSegment> part =
        lines.subspan(start, std::min(kLinesPerCall, lines.size() - start));
    POINT* point = points.data();
    for (const LineSegment& line : part) {
      *point++ = {line.from.x, line.from.y};
      *point++ = {line.to.x, line.to.y};
    }
    if (!PolyPolyline(dc, points.data(), kTwoPointsEach.data(), static_cast<DWORD>(part.size()))) {
      return false;
    }
  }
  // PolyPolyline leaves the current position alone; LineTo would have moved it here.
  return MoveToEx(dc, lines.back().to.x, lines.back().to.y, nullptr) != FALSE;
}

}  // namespace platform
