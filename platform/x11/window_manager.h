// What the program asks of and answers to a window manager (EWMH): whether one runs, and
// the answer to its _NET_WM_PING.
#pragma once

#include "platform/x11/x11_display.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

// Whether an EWMH window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a window
// whose own _NET_SUPPORTING_WM_CHECK names itself. Asks the server (two round trips).
bool WindowManagerRuns(const X11Display& display);

// _NET_WM_PING: the window manager checks that the program still handles its events; the
// answer is the same message, sent back to the root window. Both take a ClientMessage event.
bool IsPing(const X11Display& display, const XEvent& message);
void AnswerPing(const X11Display& display, const XEvent& ping);

}  // namespace platform::x11
