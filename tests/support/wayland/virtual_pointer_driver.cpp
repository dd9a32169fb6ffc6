/*
 * Drives the virtual-pointer client over its standard input and output, one command line and one
 * answer line at a time. Send writes a command and blocks for "ok", so a test that returns from it
 * knows the compositor has handled the events.
 */
#include "tests/support/wayland/virtual_pointer_driver.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/wayland/sway_server.h"

namespace wayland_tests {
namespace {

constexpr int kAnswerPatienceMs = 10000;
constexpr int kLeftButton = 272;  // BTN_LEFT

// One line from the client; empty if it ends or says nothing in time.
std::string ReadLine(int fd) {
  std::string line;
  pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
  char c = 0;
  // Reads single bytes because nothing is kept between calls, so bytes past the newline must stay
  // in the pipe. The patience starts anew with each byte.
  while (poll(&readable, 1, kAnswerPatienceMs) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
    line += c;
  }
  return line;
}

}  // namespace

VirtualPointer::VirtualPointer(const SwayServer& sway) {
  client_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{PENTAGON_FRACTAL_VIRTUAL_POINTER,
                               std::to_string(sway.OutputSize().width),
                               std::to_string(sway.OutputSize().height)},
      ChildOptions{.environment = EnvironmentWith(sway.ClientEnvironment()),
                   .directory = {},
                   .error_file = {},
                   .input_pipe = true,
                   .output_pipe = true});
  // The client says "ok" once unasked, when its pointer exists. Left unread, that line would be
  // taken for the answer to the first command.
  if (ReadLine(client_->OutputFd()) != "ok") {
    throw std::runtime_error("the virtual pointer did not start");
  }
}

VirtualPointer::~VirtualPointer() {
  // The end of input is what ends the client's loop, so it must come before the wait.
  client_->CloseInput();
  client_->WaitForEnd(std::chrono::milliseconds(kAnswerPatienceMs));
}

void VirtualPointer::MoveTo(platform::Point output_position) {
  Send("move " + std::to_string(output_position.x) + " " + std::to_string(output_position.y));
}

void VirtualPointer::PressLeft() {
  Send("press " + std::to_string(kLeftButton));
}

void VirtualPointer::ReleaseLeft() {
  Send("release " + std::to_string(kLeftButton));
}

void VirtualPointer::Send(const std::string& command) {
  const std::string line = command + "\n";
  // MSG_NOSIGNAL turns a client that has died into an error here instead of a SIGPIPE that would
  // end the test.
  if (send(client_->InputFd(), line.data(), line.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(line.size()) ||
      ReadLine(client_->OutputFd()) != "ok") {
    throw std::runtime_error("the virtual pointer failed at: " + command);
  }
}

}  // namespace wayland_tests
