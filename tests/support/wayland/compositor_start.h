// Waiting for a compositor the test has started: until a file it makes exists.
#pragma once

#include <functional>
#include <string>

#include "tests/support/wayland/child_process.h"

namespace wayland_tests {

// Returns once `ready()` holds, looking again whenever a file is made in `directory`. Throws
// std::runtime_error with the compositor's log if it ends or `ready()` does not hold within
// ten seconds.
void AwaitCompositor(const std::string& directory, const std::function<bool()>& ready,
                     ChildProcess& compositor, const std::string& name, const std::string& log);

}  // namespace wayland_tests
