/*
 * Starts helper programs with posix_spawnp and holds their process id and pipe ends until they
 * have ended. The constructor lists the child's three standard streams as file actions, spawns it
 * and keeps only this side's ends. WaitForEnd and Stop both reap the child and set pid_ to -1,
 * which marks that nothing is left to signal or wait for. RunTool builds on these to collect a
 * tool's output under one deadline.
 */
#include "tests/support/wayland/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <thread>

namespace wayland_tests {
namespace {

// The pointers lead into `strings`, which must stay alive and unchanged until the spawn; the null
// at the end is what terminates argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::array<int, 2> Pipe() {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return fds;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options) {
  if (arguments.empty()) throw std::invalid_argument("no program to run");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::array<int, 2> input{-1, -1};
  std::array<int, 2> output{-1, -1};
  if (options.input_pipe) {
    // A socket, so that writing to a child that has ended can fail without SIGPIPE
    // (MSG_NOSIGNAL).
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input.data()) != 0) {
      throw std::runtime_error("socketpair failed");
    }
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (options.output_pipe) {
    output = Pipe();
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  const std::string errors = options.error_file.empty() ? "/dev/null" : options.error_file;
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  // File actions run in the order they were added, so a relative error_file is opened before this
  // change of directory and resolves against this process's own.
  if (!options.directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  }
  std::vector<std::string> argv_strings = arguments;
  std::vector<std::string> env_strings = options.environment;
  std::vector<char*> argv = Pointers(argv_strings);
  std::vector<char*> envp = Pointers(env_strings);
  const int error =
      posix_spawnp(&pid_, arguments[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // These ends belong to the child. If the write end of the output stayed open here, reading the
  // output would never reach its end.
  for (const int fd : {input[0], output[1]}) {
    if (fd >= 0) close(fd);
  }
  input_fd_ = input[1];
  output_fd_ = output[0];
  // The destructor does not run when a constructor throws, so this side's ends are closed here.
  if (error != 0) {
    pid_ = -1;
    CloseInput();
    if (output_fd_ >= 0) close(output_fd_);
    throw std::runtime_error("cannot run " + arguments[0] + " (is it installed?)");
  }
}

ChildProcess::~ChildProcess() {
  Stop(SIGKILL);
  CloseInput();
  if (output_fd_ >= 0) close(output_fd_);
}

void ChildProcess::CloseInput() {
  if (input_fd_ >= 0) close(input_fd_);
  input_fd_ = -1;
}

// Looks once a millisecond without blocking, and at least once, so a timeout of 0 asks whether the
// child has ended by now. A child ended by SIGKILL (9) gives 137. Once a status is returned the
// child is reaped, and a second call throws.
std::optional<int> ChildProcess::WaitForEnd(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) throw std::logic_error("the child has already been waited for");
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The wait has no time limit, so `signal` must be one that ends the child.
void ChildProcess::Stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

ToolResult RunTool(const std::vector<std::string>& arguments, const ChildOptions& options,
                   std::chrono::milliseconds timeout) {
  ChildOptions with_output = options;
  with_output.output_pipe = true;
  ChildProcess tool(arguments, with_output);
  ToolResult result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd readable{.fd = tool.OutputFd(), .events = POLLIN, .revents = 0};
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The test for no time left comes first because poll takes a negative timeout as no limit.
    // When the tool closes its output, poll returns too, and the read of 0 bytes ends the loop.
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      tool.Stop(SIGKILL);
      return result;
    }
    std::array<char, 65536> buffer{};
    const ssize_t count = read(tool.OutputFd(), buffer.data(), buffer.size());
    if (count <= 0) break;
    result.output.append(buffer.data(), static_cast<std::size_t>(count));
  }
  // A tool can close its output before it exits, so it gets what remains of the same deadline. If
  // it is still running then, the status is -1 and the destructor of `tool` kills it.
  const std::optional<int> status =
      tool.WaitForEnd(deadline > std::chrono::steady_clock::now()
                          ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now())
                          : std::chrono::milliseconds(0));
  result.status = status.value_or(-1);
  return result;
}

}  // namespace wayland_tests
