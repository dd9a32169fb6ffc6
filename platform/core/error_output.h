// Where the class library and start-up report what went wrong: a function that takes the text
// of each report, a whole line. The program writes it to standard error with stdio, the tests
// keep it. It is no stream of the C++ library on purpose: those bring the library's locale
// machinery into the program, some 0.7 MiB of memory that nothing else needs.
#pragma once

#include <functional>
#include <string_view>

using TErrorOutput = std::function<void(std::string_view text)>;
