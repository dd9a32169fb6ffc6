/*
 * Blocks until a freshly started compositor is ready, using inotify to react quickly to new files
 * and a short poll timeout to notice a compositor that has died.
 */
#include "tests/support/wayland/compositor_start.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace wayland_tests {

void AwaitCompositor(const std::string& directory, const std::function<bool()>& ready,
                     ChildProcess& compositor, const std::string& name, const std::string& log) {
  using namespace std::chrono_literals;
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0) throw std::runtime_error("inotify failed");
  // The watch is in place before the first ready(), so a file made between that check and the poll
  // still leaves an event.
  inotify_add_watch(watch, directory.c_str(), IN_CREATE);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!ready()) {
    if (compositor.WaitForEnd(0ms).has_value() || std::chrono::steady_clock::now() > deadline) {
      close(watch);
      std::ifstream in(log);
      throw std::runtime_error(
          name + " did not start: " + std::string(std::istreambuf_iterator<char>(in), {}));
    }
    pollfd event{.fd = watch, .events = POLLIN, .revents = 0};
    poll(&event, 1, 100);  // also wakes to see whether the compositor has ended
    // Drains the queued events, or the next poll would return at once; the watch is non-blocking,
    // so the read fails when none are left.
    std::array<char, 4096> events{};
    while (read(watch, events.data(), events.size()) > 0) {
    }
  }
  close(watch);
}

}  // namespace wayland_tests
