#include "tests/support/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace x11_tests {
namespace {

constexpr int kStartTimeoutMs = 10000;

// Xvfb writes the display number it chose to the -displayfd descriptor once it is ready.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
  while (number.empty() || number.back() != '\n') {
    if (poll(&readable, 1, kStartTimeoutMs) <= 0) throw std::runtime_error("Xvfb did not start");
    std::array<char, 16> buffer{};
    const ssize_t count = read(fd, buffer.data(), buffer.size());
    if (count <= 0) throw std::runtime_error("Xvfb ended before it was ready");
    number.append(buffer.data(), static_cast<std::size_t>(count));
  }
  number.pop_back();
  return number;
}

}  // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& options) {
  std::array<int, 2> pipe_fds{};
  if (pipe2(pipe_fds.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const int read_fd = pipe_fds[0];
  const int write_fd = pipe_fds[1];
  // The child gets the write end as descriptor 3 (dup2 clears close-on-exec); its output goes
  // nowhere.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, write_fd, 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -r: no key repeat. A key the test holds down would otherwise repeat once the program
  // takes longer than the repeat delay to draw, as it does under an emulator, and every repeat
  // is another press.
  std::vector<std::string> arguments{"Xvfb",      "-displayfd",   "3",        "-screen",
                                     "0",         "1280x1024x24", "-dpi",     "96",
                                     "-nolisten", "tcp",          "-noreset", "-r"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int error = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(write_fd);
  if (error != 0) {
    close(read_fd);
    pid_ = -1;
    throw std::runtime_error("cannot run Xvfb (is it installed?)");
  }
  try {
    display_name_ = ':' + ReadDisplayNumber(read_fd);
  } catch (...) {
    close(read_fd);
    Stop(SIGKILL);
    throw;
  }
  close(read_fd);
}

XvfbServer::~XvfbServer() {
  Stop(SIGTERM);
}

void XvfbServer::Kill() {
  Stop(SIGKILL);
}

void XvfbServer::Stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string UnusedDisplayName() {
  for (int number = 500;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
        !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
      return ":" + n;
    }
  }
}

}  // namespace x11_tests
