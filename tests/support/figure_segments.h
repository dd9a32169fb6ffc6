// The figure's lines as a press hands them to a backend: its 46650 segments, in order.
#pragma once

#include <vector>

#include "fractal/extended_format.h"
#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"
#include "platform/geometry.h"

namespace figure_support {

inline std::vector<platform::LineSegment> FigureSegments() {
  fractal::RecordingSurface recording;
  fractal::PentagonFigure<fractal::ProgramFormat>(recording).FractalClick();
  std::vector<platform::LineSegment> segments;
  segments.reserve(recording.Lines().size());
  for (const fractal::Line& line : recording.Lines()) {
    segments.push_back({{line.x1, line.y1}, {line.x2, line.y2}});
  }
  return segments;
}

}  // namespace figure_support
