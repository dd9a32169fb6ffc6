// A headless sway of the test's own: no X server (XWayland disabled), one output, every
// window floating, pixels drawn by the CPU. sway refuses to run as root, so a test run by
// root starts it as the user nobody; its clients may stay root.
//
// The test's user is played through it too: keys with wtype, the window manager's part with
// swaymsg, pixels with grim; the pointer is a VirtualPointer (virtual_pointer_driver.h).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "tests/support/pixel_image.h"
#include "tests/support/wayland/child_process.h"
#include "tests/support/wayland/private_directory.h"

namespace wayland_tests {

using test_support::Image;

// A client's top-level window as sway's tree shows it.
struct SwayWindow {
  long id = 0;  // the container's
  pid_t pid = 0;
  std::string app_id;
  std::string title;
  platform::Rect content;  // on the output, without the decorations sway draws
  platform::Rect frame;    // with them (the title bar and the borders of a floating window)
  bool focused = false;
};

class SwayServer {
 public:
  // Starts sway with an output of `output_size` and returns once it answers on its IPC
  // socket. Throws std::runtime_error if it does not start.
  explicit SwayServer(platform::Size output_size = {1280, 1024});
  ~SwayServer();
  SwayServer(const SwayServer&) = delete;
  SwayServer& operator=(const SwayServer&) = delete;

  pid_t Pid() const { return sway_->Pid(); }
  platform::Size OutputSize() const { return output_size_; }
  // A directory of the test's own, removed with the server.
  const std::string& TemporaryDirectory() const { return directory_.Path(); }
  const std::string& DisplayName() const { return display_name_; }
  const std::string& IpcSocket() const { return ipc_socket_; }
  // What a client's environment changes to reach this sway and no X server:
  // XDG_RUNTIME_DIR, WAYLAND_DISPLAY set; DISPLAY and WAYLAND_SOCKET removed.
  std::vector<std::string> ClientEnvironment() const;

  // Runs swaymsg with `arguments`; its output. Throws std::runtime_error if it fails.
  std::string Message(const std::vector<std::string>& arguments) const;
  // A command for the windows `criteria` selects, e.g. `[pid=12] resize set 400 300`.
  void Command(const std::string& command) const;
  std::vector<SwayWindow> Windows() const;
  // The window of process `pid` once it shows (mapped, with a size); none after `timeout`.
  std::optional<SwayWindow> WaitForWindowOf(pid_t pid, std::chrono::milliseconds timeout) const;
  // The window of container `id` as it is now; none once it is gone.
  std::optional<SwayWindow> Window(long id) const;
  // Asks the client of `window` to set its content to `size` (as a user's resize does): sway
  // sizes the frame, so the decorations it draws are added.
  void Resize(const SwayWindow& window, platform::Size size) const;
  // Asks the client of `window` to close it (its close button).
  void Close(const SwayWindow& window) const;

  // The pixels of `area` of the output.
  Image Capture(const platform::Rect& area) const;
  // The pixels of the content of the window of container `id`, where it is now.
  Image CaptureContent(long id) const;
  // Runs wtype with `arguments` to its end (e.g. {"-s", "200", "-k", "Return"}).
  void Type(const std::vector<std::string>& arguments) const;
  // Starts wtype with `arguments` and leaves it running (for a key held a while).
  std::unique_ptr<ChildProcess> StartTyping(const std::vector<std::string>& arguments) const;

  // Kills sway at once, as if it had crashed.
  void Kill();

 private:
  ChildOptions ClientOptions() const;

  platform::Size output_size_;
  PrivateDirectory directory_;
  std::string display_name_;
  std::string ipc_socket_;
  std::unique_ptr<ChildProcess> sway_;
};

}  // namespace wayland_tests
