// The program under test, run as a child process with a display of the test's choosing; what
// it writes to standard error is kept.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace x11_tests {

struct ProgramEnd {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // the exit status, or the signal
};

// What the program is started with beside the test's own environment.
struct ProgramOptions {
  std::vector<std::string> arguments;  // after the command
  // Variables set ("NAME=value") or removed ("NAME") for the program.
  std::vector<std::string> environment;
  // Started with standard error closed; nothing of what the program writes is then kept.
  bool standard_error_closed = false;
};

class ProgramProcess {
 public:
  // Starts `command` (a program's path, then what goes before the options' arguments: a
  // program run by an emulator is an argument of the emulator) with DISPLAY set to `display`,
  // or with no DISPLAY at all, on X11 (PENTAGON_FRACTAL_BACKEND=x11) unless the options set or
  // remove that variable.
  ProgramProcess(const std::vector<std::string>& command, const std::optional<std::string>& display,
                 const ProgramOptions& options = {});
  // Kills the program if it still runs.
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // How the program ended, if it does within `timeout`.
  std::optional<ProgramEnd> WaitForEnd(std::chrono::milliseconds timeout);
  // What the program has written to standard error so far.
  const std::string& Errors();

 private:
  pid_t pid_ = -1;
  int errors_fd_ = -1;
  std::string errors_;
};

}  // namespace x11_tests
