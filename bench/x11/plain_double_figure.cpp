/*
 * Times the naive figure on this thread's CPU clock, so that time spent waiting while other
 * processes run does not count, and checks the lines drawn before it returns a median.
 */
#include "bench/x11/plain_double_figure.h"

#include <time.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "bench/counting_surface.h"
#include "bench/naive_double_figure.h"

namespace figure_bench {

double PlainDoubleFigureMilliseconds(int runs) {
  CountingSurface surface;
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    NaiveDoubleFigure(surface).FractalClick();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    times.push_back(static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
                    static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6);
  }
  // One surface counts across all runs: two runs must give 93300 lines.
  if (surface.lines() != 46650u * static_cast<unsigned>(runs)) {
    throw std::runtime_error("the plain-double figure is not the figure");
  }
  std::ranges::sort(times);
  // Needs at least one run; of four, this is the third smallest.
  return times[times.size() / 2];
}

}  // namespace figure_bench
