// The whole figure, timed as the program computes it: in the x87 hardware format and in the
// software format, drawn into a surface that only counts its lines. Beside them the floor, the
// naive computation in plain double (naive_double_figure.h: sine and cosine at every vertex,
// the wrong answer in some end points); the program's figure without its tables (NoMemo) in
// the software and the hardware format, which shows the price of their sines, cosines and
// products; and the figure recorded into a list of lines, as figure-lines and the tests draw
// it. Compare medians of one run:
//   figure-benchmark --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// It is built with the program's own compiler flags, so measure a release build.
#include <benchmark/benchmark.h>

#include "bench/counting_surface.h"
#include "bench/naive_double_figure.h"
#include "fractal/memo_table.h"
#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"

namespace {

template <class Format, template <class> class Memo>
void FigureCounted(benchmark::State& state) {
  figure_bench::CountingSurface surface;
  for (auto _ : state) {
    fractal::PentagonFigure<Format, Memo>(surface).FractalClick();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(surface.sum());
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(surface.lines()), benchmark::Counter::kAvgIterations);
}

// As the program computes it.
template <class Format>
void BM_Figure(benchmark::State& state) {
  FigureCounted<Format, fractal::MemoTable>(state);
}

// Without the tables.
template <class Format>
void BM_FigureNaive(benchmark::State& state) {
  FigureCounted<Format, fractal::NoMemo>(state);
}

// The floor.
void BM_NaiveDoubleFigure(benchmark::State& state) {
  figure_bench::CountingSurface surface;
  for (auto _ : state) {
    figure_bench::NaiveDoubleFigure(surface).FractalClick();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(surface.sum());
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(surface.lines()), benchmark::Counter::kAvgIterations);
}

template <class Format>
void BM_FigureRecorded(benchmark::State& state) {
  for (auto _ : state) {
    fractal::RecordingSurface recording;
    fractal::PentagonFigure<Format>(recording).FractalClick();
    benchmark::DoNotOptimize(recording.Lines().data());
  }
}

#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
BENCHMARK(BM_Figure<fractal::HardwareExtended>)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_Figure<fractal::SoftwareExtended>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveDoubleFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FigureNaive<fractal::SoftwareExtended>)->Unit(benchmark::kMillisecond);
#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED
BENCHMARK(BM_FigureNaive<fractal::HardwareExtended>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FigureRecorded<fractal::HardwareExtended>)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
