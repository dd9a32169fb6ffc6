// figure-lines: prints the lines of the figure that the Fractal button draws, one per line
// as "x1 y1 x2 y2", in drawing order. Every build prints the same bytes, Windows included.
#include <cstdio>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main() {
#ifdef _WIN32
  // Standard output in text mode would end each line with "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  fractal::RecordingSurface recording;
  fractal::ProgramFigure(recording).FractalClick();
  for (const fractal::Line& line : recording.Lines()) {
    std::printf("%d %d %d %d\n", line.x1, line.y1, line.x2, line.y2);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
