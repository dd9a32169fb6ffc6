// The floor of the program's CPU per press: the figure computed naively in plain double
// (bench/naive_double_figure.h) into a surface that only counts its lines, in this process.
// In a file of its own, which is compiled at -O3 whatever the build's optimisation.
#pragma once

namespace figure_bench {

// The median CPU time of `runs` figures, in ms.
double PlainDoubleFigureMilliseconds(int runs);

}  // namespace figure_bench
