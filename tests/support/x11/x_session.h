// The test's own connection to the X server. It finds the program's window and reads its
// properties and pixels back (XGetImage); it plays the user through the XTest extension and
// does what a window manager would (resize, unmap and map, focus, cover, close).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "tests/support/pixel_image.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests' sight

namespace x11_tests {

using WindowId = unsigned long;

using Image = test_support::Image;

class XSession {
 public:
  // Throws std::runtime_error if the display cannot be opened or has no XTest.
  explicit XSession(const std::string& display_name);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The viewable top-level window whose _NET_WM_PID is `pid`, also inside a window manager's
  // frame; 0 if none shows by `timeout`.
  WindowId WaitForWindowOf(pid_t pid, std::chrono::milliseconds timeout);
  // Whether an EWMH window manager runs by `timeout` (_NET_SUPPORTING_WM_CHECK).
  bool WaitForWindowManager(std::chrono::milliseconds timeout);
  // Whether `window` gets the keyboard focus by `timeout`.
  bool WaitForFocus(WindowId window, std::chrono::milliseconds timeout);

  // The windows inside `window`, bottom to top.
  std::vector<WindowId> ChildrenOf(WindowId window);
  // The window's position on the screen and its size.
  platform::Rect ScreenBounds(WindowId window);
  // A property as its raw bytes (8-bit items), and the name of its type; empty if not set.
  std::string BytesProperty(WindowId window, const std::string& name);
  std::string PropertyType(WindowId window, const std::string& name);
  // A property of 32-bit items (CARDINAL, ATOM, ...); empty if not set.
  std::vector<unsigned long> ItemsProperty(WindowId window, const std::string& name);
  std::string AtomName(unsigned long atom);

  // A window's or a pixmap's pixels; a bitmap's (depth 1) pixels as set or not.
  Image Capture(WindowId drawable);
  std::vector<bool> CaptureBitmap(unsigned long bitmap);
  // The size and depth of a window or pixmap; depth 0 if there is none of that id.
  struct Geometry {
    platform::Size size;
    int depth = 0;
  };
  Geometry GeometryOf(unsigned long drawable);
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
  // A window of the test's own that a window manager manages; returns once it is viewable.
  WindowId CreateManagedWindow(const platform::Rect& screen_area);
  void Destroy(WindowId window);
  void SendDeleteWindow(WindowId window);
  // Takes the window manager's part in the mapping of top-level windows (SubstructureRedirect
  // on the root window, so no window manager may run): from now on a window that asks to be
  // mapped stays unmapped, its request reported by WaitForMapRequest, until Map maps it. The
  // creation of top-level windows is reported too, to WaitForCreation.
  void RedirectMapRequests();
  // Whether `window` has been created, as a top-level window, by `timeout` (since
  // RedirectMapRequests): a client's window may exist in its own queue only, which this
  // session's requests about it would meet as BadWindow.
  bool WaitForCreation(WindowId window, std::chrono::milliseconds timeout);
  // The window of the next map request since RedirectMapRequests; 0 if none comes by `timeout`.
  // Whatever this session was told before that request is passed over.
  WindowId WaitForMapRequest(std::chrono::milliseconds timeout);
  // Reports the changes of `window`'s properties from now on, to ChangedProperties.
  void WatchProperties(WindowId window);
  // The names of the properties of `window` changed since the session last looked at what it
  // was told (WaitForMapRequest or this), in the server's order.
  std::vector<std::string> ChangedProperties(WindowId window);
  // Asks the window manager to close `window` (_NET_CLOSE_WINDOW), as its close button does.
  void CloseThroughWindowManager(WindowId window);
  // Sends `window` a _NET_WM_PING and waits for its answer on the root window. An answer
  // also means the program has handled every event it was sent before.
  bool Ping(WindowId window, std::chrono::milliseconds timeout);

  // Waits until the server has handled all of this session's requests.
  void Sync();

 private:
  // Sends a client message of `type` about `window`, of up to five 32-bit items, to
  // `destination` for the clients selecting `event_mask` there (none: the window's owner).
  void SendClientMessage(WindowId window, const char* type, std::initializer_list<long> data,
                         WindowId destination, long event_mask);
  bool WaitUntilViewable(WindowId window, bool viewable);
  WindowId FindWindowOf(WindowId parent, pid_t pid, int depth);

  _XDisplay* display_;
  long pings_ = 0;
};

}  // namespace x11_tests
