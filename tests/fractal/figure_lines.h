// Draws a figure, or one pentagon, into a recording surface and hands back its lines.
#pragma once

#include <vector>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"

namespace fractal_test {

template <class Format, template <class> class Memo = fractal::MemoTable>
std::vector<fractal::Line> FigureLines() {
  fractal::RecordingSurface recording;
  fractal::PentagonFigure<Format, Memo>(recording).FractalClick();
  return recording.Lines();
}

// A pentagon too small to see whose vertex 0 lies at x = 100.5 + 2^-50: a 64-bit significand
// holds that sum and rounds it up to 101, while double arithmetic makes it the tie 100.5 and
// rounds it down to 100.
template <class Format>
std::vector<fractal::Line> TiePentagonLines() {
  fractal::RecordingSurface recording;
  fractal::PentagonFigure<Format>(recording).Draw_Pentagon(100.5, 10.0, 0x1p-50, 0.0);
  return recording.Lines();
}

}  // namespace fractal_test
