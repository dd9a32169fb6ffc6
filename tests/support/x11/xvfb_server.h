// An Xvfb server of the test's own, on a display number that no other server uses.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace x11_tests {

class XvfbServer {
 public:
  // Starts Xvfb (1280x1024, 24 bits, 96 DPI, no key repeat, and `options` such as
  // {"-maxbigreqsize", "1"}) and returns once it accepts connections. Throws
  // std::runtime_error if it does not start.
  explicit XvfbServer(const std::vector<std::string>& options = {});
  // Stops the server if it still runs.
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& DisplayName() const { return display_name_; }
  pid_t Pid() const { return pid_; }

  // Kills the server at once, as if it had crashed, and reaps it.
  void Kill();

 private:
  void Stop(int signal);

  pid_t pid_ = -1;
  std::string display_name_;
};

// A display name with no X server behind it (no socket, no lock file).
std::string UnusedDisplayName();

}  // namespace x11_tests
