// Start-up: the program from its first step to its last.
#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "platform/backend.h"

using BackendFactory = std::function<std::unique_ptr<platform::Backend>()>;

// Runs the program on the backend `connect` makes and returns its exit status. What ends the
// program early (no window system, a missing or damaged layout, a lost connection) is written
// to `errors` and gives a non-zero status.
int RunPentagonFractal(const BackendFactory& connect, std::ostream& errors);
