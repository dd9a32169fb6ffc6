// The test's own connection to the X server. It finds the program's window and reads its
// properties and pixels back (XGetImage); it plays the user through the XTest extension and
// does what a window manager would (resize, unmap and map, focus, cover, close).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests' sight

namespace x11_tests {

using WindowId = unsigned long;

struct Image {
  platform::Size size;
  std::vector<platform::Rgb> pixels;  // rows top to bottom

  platform::Rgb At(platform::Point p) const {
    return pixels[static_cast<std::size_t>(p.y) * size.width + p.x];
  }
};

class XSession {
 public:
  // Throws std::runtime_error if the display cannot be opened or has no XTest.
  explicit XSession(const std::string& display_name);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The viewable top-level window whose _NET_WM_PID is `pid`; 0 if none shows by `timeout`.
  WindowId WaitForWindowOf(pid_t pid, std::chrono::milliseconds timeout);
  // Whether `window` gets the keyboard focus by `timeout`.
  bool WaitForFocus(WindowId window, std::chrono::milliseconds timeout);

  // The window's position on the screen and its size.
  platform::Rect ScreenBounds(WindowId window);
  // A property as its raw bytes (8-bit items), and the name of its type; empty if not set.
  std::string BytesProperty(WindowId window, const std::string& name);
  std::string PropertyType(WindowId window, const std::string& name);
  // A property of 32-bit items (CARDINAL, ATOM, ...); empty if not set.
  std::vector<unsigned long> ItemsProperty(WindowId window, const std::string& name);
  std::string AtomName(unsigned long atom);

  Image Capture(WindowId window);
  // Captures `window` until `done` holds for the image or `timeout` passes; returns the last.
  Image CaptureWhen(WindowId window, const std::function<bool(const Image&)>& done,
                    std::chrono::milliseconds timeout);

  // The user, through XTest. Keys are named by their keysym ("Return", "space").
  void PressKey(const std::string& keysym);
  void ReleaseKey(const std::string& keysym);
  void MovePointer(platform::Point screen_position);
  void PressLeftButton();
  void ReleaseLeftButton();

  // The window manager.
  void Resize(WindowId window, platform::Size size);
  void Unmap(WindowId window);
  void Map(WindowId window);
  // 0 gives the keyboard to no window at all.
  void SetFocus(WindowId window);
  // The server's resource database (RESOURCE_MANAGER on the root window), which programs read
  // as they connect: lines like "Xft.dpi:\t192".
  void SetResources(const std::string& resources);
  // A window of the test's own over `screen_area`, on top of all others.
  WindowId CreateCover(const platform::Rect& screen_area);
  void Destroy(WindowId window);
  void SendDeleteWindow(WindowId window);

  // Waits until the server has handled all of this session's requests.
  void Sync();

 private:
  bool WaitUntilViewable(WindowId window, bool viewable);

  _XDisplay* display_;
};

}  // namespace x11_tests
