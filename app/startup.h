// Start-up: the program from its first step to its last.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/backend.h"
#include "platform/core/error_output.h"

using BackendFactory = std::function<std::unique_ptr<platform::Backend>()>;
// Shows the user a failure that ends the program: its name and the message.
using FailureDisplay = void (*)(std::string_view program, std::string_view message);

inline constexpr std::string_view kProgramName = "pentagon-fractal";

// Runs the program on the backend `connect` makes and returns its exit status. What ends the
// program early (no window system, a missing or damaged layout, a lost connection) is written
// to `errors` as "pentagon-fractal: <message>", handed to `show_failure` if there is one, and
// gives the status 1.
int RunPentagonFractal(const BackendFactory& connect, const TErrorOutput& errors,
                       FailureDisplay show_failure = nullptr);
