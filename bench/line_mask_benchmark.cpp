// The figure's lines rasterized into the X11 backend's line mask, as a press of the button
// gathers them: the 46650 lines of the figure, drawn beforehand, are added to a mask of the
// paint box in runs of 256, as the figure's surface hands them over; then the box around their
// pixels is found and the mask cleared again, as the batch sends it. Once with the window
// large enough for the whole paint box, where every line lies inside the mask, and once at the
// window's first size, where the mask is cut to the window and many lines cross its edge or
// lie outside. Compare medians:
//   line-mask-benchmark --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// It is built with the program's own compiler flags, so measure a release build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/geometry.h"
#include "platform/raster/line_mask.h"
#include "tests/support/figure_segments.h"

namespace {

using platform::LineSegment;

constexpr std::size_t kRunLength = 256;

const std::vector<LineSegment>& FigureLines() {
  static const std::vector<LineSegment> lines = figure_support::FigureSegments();
  return lines;
}

// The paint box of the program's layout, 585 x 497 at (8, 8), within the window's client area.
void FigureIntoMask(benchmark::State& state, platform::Size window) {
  const std::span<const LineSegment> lines = FigureLines();
  constexpr platform::Point kOrigin{8, 8};
  platform::LineMask mask;
  mask.Reset(platform::Rect{0, 0, 585, 497}.Intersect(
      {-kOrigin.x, -kOrigin.y, window.width - kOrigin.x, window.height - kOrigin.y}));
  for (auto _ : state) {
    for (std::size_t first = 0; first < lines.size(); first += kRunLength) {
      mask.Add(lines.subspan(first, std::min(kRunLength, lines.size() - first)));
    }
    benchmark::DoNotOptimize(mask.Bounds());
    mask.Clear();
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines.size()),
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FigureInside(benchmark::State& state) {
  FigureIntoMask(state, {620, 580});
}
void BM_FigureClipped(benchmark::State& state) {
  FigureIntoMask(state, {320, 240});
}

BENCHMARK(BM_FigureInside)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FigureClipped)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
