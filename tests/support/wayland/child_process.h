// The helper programs of the Wayland tests (the compositors, grim, wtype, swaymsg, the
// virtual pointer) run as child processes with an environment of the caller's choosing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/environment.h"

namespace wayland_tests {

using test_support::EnvironmentWith;

struct ChildOptions {
  std::vector<std::string> environment;  // the whole environment
  std::string directory;                 // to run in; empty: this process's
  std::string error_file;                // standard error goes there; empty: /dev/null
  bool input_pipe = false;   // standard input from InputFd(), a socket: write with MSG_NOSIGNAL
  bool output_pipe = false;  // standard output to OutputFd()
};

class ChildProcess {
 public:
  // Starts `arguments` (the program is looked up in PATH). Throws std::runtime_error if it
  // cannot be run.
  ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options);
  // Kills the child if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  int InputFd() const { return input_fd_; }
  int OutputFd() const { return output_fd_; }
  void CloseInput();

  // Its exit status (a signal that ended it counts as 128 + the signal), if it ends within
  // `timeout`.
  std::optional<int> WaitForEnd(std::chrono::milliseconds timeout);
  // Sends `signal` (when it still runs) and reaps it.
  void Stop(int signal);

 private:
  pid_t pid_ = -1;
  int input_fd_ = -1;
  int output_fd_ = -1;
};

struct ToolResult {
  int status = -1;  // -1: killed after the timeout
  std::string output;
};

// Runs a tool to its end and keeps its standard output; after `timeout` it is killed.
ToolResult RunTool(const std::vector<std::string>& arguments, const ChildOptions& options,
                   std::chrono::milliseconds timeout);

}  // namespace wayland_tests
