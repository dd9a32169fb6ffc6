// The end every run of the program should have: it exits by itself, with status zero, having
// written nothing to standard error.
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

}  // namespace x11_tests
