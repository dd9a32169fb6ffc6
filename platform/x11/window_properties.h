// The properties by which a window manager and a session know the program's top-level
// windows (ICCCM 4.1.2, 5.1; EWMH): name, size and position, class, protocols, process,
// icon, the window group and its client leader, the command that started the program and
// the locale of its environment.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/geometry.h"
#include "platform/x11/icon_pixmap.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

// The program's client leader (ICCCM 5.1): a window that is never mapped, made once. It
// carries WM_CLIENT_LEADER (itself), WM_CLASS, WM_COMMAND and WM_CLIENT_MACHINE, and leads
// the window group of every form, so the group outlives any one form.
Window CreateClientLeader(X11Display& display);

// `client_bounds` is where the window was created: its position and size on the screen.
// `icon` may be null: no icon pixmap in WM_HINTS (yet).
void SetFormProperties(const X11Display& display, Window window, const std::string& caption,
                       const Rect& client_bounds, Window client_leader, const IconPixmap* icon);

// WM_HINTS: the passive input model (the window manager gives the focus), a normal start,
// the window group of `client_leader`, and `icon`'s pixmap and mask unless it is null.
void SetWmHints(const X11Display& display, Window window, Window client_leader,
                const IconPixmap* icon);

// _NET_WM_ICON from the icon file `file` (platform/icon/icon_images.h), whose values are
// already the property's, without the largest images if the server cannot take them all in
// one request. On a little-endian machine they go to the server as they are, in one write
// with the requests before them (xlib_requests.h).
void SetIconProperty(const X11Display& display, Window window, std::span<const std::byte> file);

}  // namespace platform::x11
