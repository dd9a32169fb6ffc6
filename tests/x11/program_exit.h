// The ends a run of the program may have: the clean one, which it exits by itself with status
// zero, having written nothing to standard error; and the end of a failure, with status 1 and
// one line of its own on standard error.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/x11/program_process.h"

namespace x11_tests {

// Waits up to `timeout` for the program to end; every way the end differs from a clean exit
// is named in the failure.
inline testing::AssertionResult ExitsCleanly(ProgramProcess& program,
                                             std::chrono::milliseconds timeout) {
  const std::optional<ProgramEnd> end = program.WaitForEnd(timeout);
  if (!end.has_value()) return testing::AssertionFailure() << "still running";
  testing::AssertionResult result = testing::AssertionSuccess();
  const auto failure = [&result]() -> testing::AssertionResult& {
    if (result) result = testing::AssertionFailure();
    return result;
  };
  if (!end->exited) failure() << "ended by signal " << end->status << "; ";
  if (end->exited && end->status != 0) failure() << "exit status " << end->status << "; ";
  const std::string& errors = program.Errors();
  if (!errors.empty()) failure() << "standard error: " << errors;
  return result;
}

// Waits up to `timeout` for the program to end on a failure, with status 1 and the one line
// "pentagon-fractal: `message`" on standard error.
inline testing::AssertionResult FailsWith(ProgramProcess& program,
                                          std::chrono::milliseconds timeout,
                                          const std::string& message) {
  const std::optional<ProgramEnd> end = program.WaitForEnd(timeout);
  if (!end.has_value()) return testing::AssertionFailure() << "still running";
  const std::string expected = "pentagon-fractal: " + message + "\n";
  if (end->exited && end->status == 1 && program.Errors() == expected) {
    return testing::AssertionSuccess();
  }
  testing::AssertionResult result = testing::AssertionFailure();
  if (!end->exited) result << "ended by signal " << end->status << "; ";
  if (end->exited && end->status != 1) result << "exit status " << end->status << "; ";
  return result << "standard error: \"" << program.Errors() << "\", expected \"" << expected << '"';
}

}  // namespace x11_tests
