// The out-of-line entry point of the line rasterizer.
#include "platform/raster/line_raster.h"

namespace platform {

void RasterizeLine(Point from, Point to, std::vector<Point>& out) {
  ForEachLinePixel(from, to, [&out](Point p) { out.push_back(p); });
}

}  // namespace platform
