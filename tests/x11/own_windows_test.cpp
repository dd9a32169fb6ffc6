// Which X errors about its windows the X11 backend's connection takes for another client's
// doing: those of its requests that met a window another client had destroyed, up to and
// including its own request to destroy it. A request that names a window after the connection
// destroyed it itself is the program's own fault: reported, it ends the process.
#include "platform/x11/own_windows.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>

#include "platform/x11/x11_display.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"

// After the test's own headers: Xlib's macros (None, Bool...) stay out of theirs.
#include <X11/Xlib.h>

namespace x11_tests {
namespace {

using platform::x11::X11Display;

Window CreateListedWindow(X11Display& display) {
  Display* connection = display.Connection();
  const Window window =
      XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 10, 10, 0, 0, 0);
  display.Windows().Add(window);
  XSync(connection, False);  // on the server, for the test's session to destroy
  return window;
}

TEST(X11OwnWindows, ErrorsFromAnotherClientsDestroyPassTheProgramsOwnEndIt) {
  XvfbServer server;
  if (setenv("DISPLAY", server.DisplayName().c_str(), 1) != 0) {
    throw std::runtime_error("cannot set DISPLAY");
  }
  XSession session(server.DisplayName());
  {
    X11Display display;
    Display* connection = display.Connection();
    const Window before_ours = CreateListedWindow(display);
    const Window never_ours = CreateListedWindow(display);
    session.Destroy(before_ours);
    session.Destroy(never_ours);
    EXPECT_FALSE(display.Windows().Gone(never_ours)) << "gone before the server said so";
    // Requests that meet the windows gone, and our own destroy after another client's; the
    // errors they bring back arrive by the round trip, and pass.
    XMapWindow(connection, before_ours);
    display.Windows().Destroy(before_ours);
    XClearArea(connection, never_ours, 0, 0, 0, 0, True);
    XSync(connection, False);
    EXPECT_TRUE(display.Windows().Gone(never_ours));
  }
  EXPECT_EXIT(
      {
        X11Display display;
        const Window window = CreateListedWindow(display);
        display.Windows().Destroy(window);
        XMapWindow(display.Connection(), window);
        XSync(display.Connection(), False);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "X error: BadWindow");
}

}  // namespace
}  // namespace x11_tests
