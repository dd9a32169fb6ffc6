// figure-lines: prints the lines of the figure that the Fractal button draws, one per line
// as "x1 y1 x2 y2", in drawing order.
#include <cstdio>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"

int main() {
  fractal::RecordingSurface recording;
  fractal::ProgramFigure(recording).FractalClick();
  for (const fractal::Line& line : recording.Lines()) {
    std::printf("%d %d %d %d\n", line.x1, line.y1, line.x2, line.y2);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
