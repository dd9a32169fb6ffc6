// The whole figure drawn into a recording surface, in each number format: the x87 hardware
// format, the software format and the plain-double floor. Compare medians of one run:
//   figure-benchmark --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "bench/plain_double_format.h"
#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"

namespace {

template <class Format>
void BM_Figure(benchmark::State& state) {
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
BENCHMARK(BM_Figure<fractal_bench::PlainDouble>)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
