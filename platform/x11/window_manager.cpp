#include "platform/x11/window_manager.h"

#include <X11/Xatom.h>

#include <optional>

#include "platform/x11/xlib_library.h"

namespace platform::x11 {
namespace {

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names, if it has one.
std::optional<Window> CheckWindowOf(const X11Display& display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Xlib& xlib = display.Library();
  const int status =
      xlib.XGetWindowProperty(display.Connection(), window, display.Atoms().net_supporting_wm_check,
                              0, 1, False, XA_WINDOW, &type, &format, &items, &remaining, &data);
  std::optional<Window> check;
  if (status == Success && type == XA_WINDOW && format == 32 && items == 1) {
    check = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) xlib.XFree(data);
  return check;
}

}  // namespace

// A manager that exits leaves the root's property behind, naming a window that is gone: the
// second look then fails with BadWindow, which x11_display.cpp lets pass.
bool WindowManagerRuns(const X11Display& display) {
  const std::optional<Window> check =
      CheckWindowOf(display, DefaultRootWindow(display.Connection()));
  return check && CheckWindowOf(display, *check) == check;
}

bool IsPing(const X11Display& display, const XEvent& event) {
  const XClientMessageEvent& message = event.xclient;
  return message.message_type == display.Atoms().wm_protocols && message.format == 32 &&
         static_cast<Atom>(message.data.l[0]) == display.Atoms().net_wm_ping;
}

void AnswerPing(const X11Display& display, const XEvent& ping) {
  Display* x_display = display.Connection();
  XEvent pong{};
  pong.xclient = ping.xclient;
  pong.xclient.window = DefaultRootWindow(x_display);
  display.Library().XSendEvent(x_display, pong.xclient.window, False,
                               SubstructureNotifyMask | SubstructureRedirectMask, &pong);
}

}  // namespace platform::x11
