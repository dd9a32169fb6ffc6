// The connection to the X server: loading Xlib (xlib_library.h) and opening it, the atoms
// the backend uses, X errors, and noticing when the server goes away.
//
// Xlib reports a lost connection through its I/O error handler and then, by default, exits
// the process on the spot. Instead, the exit handler here only records the loss and returns;
// Xlib then turns every further request on the display into a no-op, and the next
// CheckConnection() throws EBackendError, so the program ends through its ordinary error path
// with a message of ours and releases everything on the way. A loss inside XOpenDisplay itself,
// before the display is ours to give an exit handler, is reported in the same words by the I/O
// error handler, and Xlib then ends the process with status 1.
#pragma once

#include <memory>
#include <string>

#include "platform/posix/shared_library.h"
#include "platform/x11/own_windows.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

struct Xlib;

struct AtomTable {
  Atom wm_protocols;
  Atom wm_delete_window;
  Atom net_wm_name;
  Atom net_wm_pid;
  Atom net_wm_icon;
  Atom utf8_string;
  Atom net_wm_icon_name;
  Atom net_wm_ping;
  Atom wm_client_leader;
  Atom wm_locale_name;
  Atom net_supporting_wm_check;
};

class X11Display {
 public:
  // Connects to the display named by $DISPLAY. Throws EBackendError when there is none, Xlib
  // cannot be loaded, or the display cannot be opened.
  X11Display();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  // Xlib's functions, for every call on the connection.
  const Xlib& Library() const { return *xlib_; }
  Display* Connection() const { return display_.get(); }
  const AtomTable& Atoms() const { return atoms_; }
  // The windows made on the connection, which another client may destroy.
  OwnWindows& Windows() { return windows_; }
  const OwnWindows& Windows() const { return windows_; }

  // libXrender, loaded on the first call (for lines drawn again, repeat_fill.h); null if it
  // cannot be loaded. It hooks itself into the display, which calls it as it closes, so it
  // is closed after the display.
  const posix::SharedLibrary* RenderLibrary();

  // Throws EBackendError once the connection to the server has been lost.
  void CheckConnection() const;

  // The X11Display whose connection `display` is (for Xlib's error handler, which gets no
  // more than the display); null for any other connection.
  static X11Display* Of(Display* display);

 private:
  // Xlib's error handlers and the disposition of SIGPIPE are the process's; ours stand while
  // the connection is open. Defined in the .cpp file, as it holds Xlib's types.
  class ErrorHandlers;
  struct DisplayCloser {
    const Xlib* xlib;
    void operator()(Display* display) const;
  };

  static void RecordLostConnection(Display* display, void* self);

  std::string name_;
  // Made first and closed last: the handlers and the display come from it.
  std::unique_ptr<Xlib> xlib_;
  std::unique_ptr<posix::SharedLibrary> render_library_;  // once loaded
  bool render_library_tried_ = false;
  std::unique_ptr<ErrorHandlers> error_handlers_;
  std::unique_ptr<Display, DisplayCloser> display_;
  OwnWindows windows_;
  AtomTable atoms_{};
  bool lost_ = false;
};

}  // namespace platform::x11
