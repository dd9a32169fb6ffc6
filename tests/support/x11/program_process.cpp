/*
 * Spawns a program with a chosen environment and a pipe as its standard error, then polls for its
 * end. The pipe is read without blocking, both on request and in each round of the wait, and the
 * text adds up in one string. The process id is valid until the child has been reaped, which
 * happens once, in WaitForEnd or in the destructor.
 */
#include "tests/support/x11/program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/environment.h"

namespace x11_tests {

ProgramProcess::ProgramProcess(const std::vector<std::string>& command,
                               const std::optional<std::string>& display,
                               const ProgramOptions& options) {
  if (command.empty()) throw std::invalid_argument("no program to run");
  std::vector<std::string> changes = options.environment;
  changes.push_back(display ? "DISPLAY=" + *display : "DISPLAY");
  // On X11 also where a Wayland compositor answers, unless the test chose otherwise.
  if (std::none_of(changes.begin(), changes.end(), [](const std::string& change) {
        return test_support::VariableName(change) == "PENTAGON_FRACTAL_BACKEND";
      })) {
    changes.push_back("PENTAGON_FRACTAL_BACKEND=x11");
  }
  std::vector<std::string> environment = test_support::EnvironmentWith(changes);
  // These pointers, like those in argv, point into the strings of the vectors beside them, which
  // must stay unchanged until posix_spawn returns.
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  std::array<int, 2> pipe_fds{};
  // O_CLOEXEC keeps both ends out of the child except for the copy made on descriptor 2.
  // O_NONBLOCK lets Errors return when the pipe is empty.
  if (pipe2(pipe_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
  errors_fd_ = pipe_fds[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.standard_error_closed) {
    posix_spawn_file_actions_addclose(&actions, 2);
  } else {
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  }
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> arguments = command;
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int error =
      posix_spawn(&pid_, command[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (error != 0) {
    close(errors_fd_);
    throw std::runtime_error("cannot run " + command[0]);
  }
}

ProgramProcess::~ProgramProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Reaps the child, which would otherwise stay a zombie; SIGKILL cannot be caught, so the wait
    // ends.
    waitpid(pid_, nullptr, 0);
  }
  close(errors_fd_);
}

std::optional<ProgramEnd> ProgramProcess::WaitForEnd(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) throw std::logic_error("the program has already been waited for");
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Errors();  // so that a full pipe never holds the program up
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The system may reuse the id after the reaping, so the destructor must not signal it.
      pid_ = -1;
      return WIFEXITED(status) ? ProgramEnd{.exited = true, .status = WEXITSTATUS(status)}
                               : ProgramEnd{.exited = false, .status = WTERMSIG(status)};
    }
    // Checked after waitpid, so even a timeout of 0 looks once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

const std::string& ProgramProcess::Errors() {
  std::array<char, 4096> buffer{};
  ssize_t count = 0;
  // Ends at -1 when nothing is waiting and at 0 once the writers are gone. Text written after the
  // last read stays in the pipe for a later call.
  while ((count = read(errors_fd_, buffer.data(), buffer.size())) > 0) {
    errors_.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return errors_;
}

}  // namespace x11_tests
