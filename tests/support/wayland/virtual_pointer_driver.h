// The test's pointer on a headless sway: the virtual-pointer client (virtual_pointer/) run
// for as long as this object lives, so that the seat has a pointer all that time.
#pragma once

#include <memory>
#include <string>

#include "platform/geometry.h"
#include "tests/support/wayland/child_process.h"

namespace wayland_tests {

class SwayServer;

class VirtualPointer {
 public:
  // Throws std::runtime_error if the client cannot create its pointer.
  explicit VirtualPointer(const SwayServer& sway);
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  // Each returns once sway has handled the events.
  void MoveTo(platform::Point output_position);
  void PressLeft();
  void ReleaseLeft();

 private:
  void Send(const std::string& command);

  std::unique_ptr<ChildProcess> client_;
};

}  // namespace wayland_tests
