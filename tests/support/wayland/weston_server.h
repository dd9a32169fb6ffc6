// A headless weston of the test's own (the desktop shell, pixels drawn by the CPU, the
// screenshot protocol on): a compositor without server-side decorations and without input
// devices. Screenshots come from weston-screenshooter.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "tests/support/pixel_image.h"
#include "tests/support/wayland/child_process.h"
#include "tests/support/wayland/private_directory.h"

namespace wayland_tests {

using test_support::Image;

class WestonServer {
 public:
  // Starts weston with an output of `output_size`; returns once its socket exists. Throws
  // std::runtime_error if it does not start.
  explicit WestonServer(platform::Size output_size = {1024, 768});
  ~WestonServer();
  WestonServer(const WestonServer&) = delete;
  WestonServer& operator=(const WestonServer&) = delete;

  pid_t Pid() const { return weston_->Pid(); }
  // As SwayServer::ClientEnvironment.
  std::vector<std::string> ClientEnvironment() const;
  // The whole output. Throws std::runtime_error if the screenshooter fails or hangs.
  Image Capture() const;

 private:
  PrivateDirectory directory_;
  std::unique_ptr<ChildProcess> weston_;
};

}  // namespace wayland_tests
