// The pixels that the program's figure should set on its window, predicted by our own
// rasterizer: the figure's 46650 lines, each rasterized with platform::RasterizeLine.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace win32_tests {

// The paint box in the form's client area, as the layout places it.
inline constexpr platform::Rect kPaintBox = platform::Rect::FromBounds(8, 8, 585, 497);

// The figure's pixels in client coordinates that lie inside the paint box and inside
// `visible` (client coordinates too), sorted by row, then column, each once.
std::vector<platform::Point> ExpectedFigurePixels(const platform::Rect& visible);

}  // namespace win32_tests
