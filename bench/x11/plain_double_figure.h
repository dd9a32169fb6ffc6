// The floor of the program's CPU per press: the figure computed naively in plain double (sine
// and cosine at every vertex) into a surface that only counts its lines, in this process.
// Apart from the benchmark's Xlib code, whose macros clash with the number format's headers.
#pragma once

namespace figure_bench {

// The median CPU time of `runs` figures, in ms.
double PlainDoubleFigureMilliseconds(int runs);

}  // namespace figure_bench
