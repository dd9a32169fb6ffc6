// The properties by which a window manager and a session know the program's top-level
// windows (ICCCM 4.1.2, 5.1; EWMH): name, size and position, class, protocols, process,
// icon, the window group and its client leader, the command that started the program and
// the locale of its environment.
#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/x11/ico_images.h"
#include "platform/x11/icon_pixmap.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

// The program's client leader (ICCCM 5.1): a window that is never mapped, made once. It
// carries WM_CLIENT_LEADER (itself), WM_CLASS, WM_COMMAND and WM_CLIENT_MACHINE, and leads
// the window group of every form, so the group outlives any one form.
Window CreateClientLeader(const X11Display& display);

// `client_bounds` is where the window was created: its position and size on the screen.
// `icon` may be null: no icon pixmap in WM_HINTS (yet).
void SetFormProperties(const X11Display& display, Window window, const std::string& caption,
                       const Rect& client_bounds, Window client_leader, const IconPixmap* icon);

// WM_HINTS: the passive input model (the window manager gives the focus), a normal start,
// the window group of `client_leader`, and `icon`'s pixmap and mask unless it is null.
void SetWmHints(const X11Display& display, Window window, Window client_leader,
                const IconPixmap* icon);

// The images as _NET_WM_ICON holds them: width, height, then the pixels as 0xAARRGGBB, for
// each image. Xlib passes 32-bit property items as longs, whatever the size of a long.
std::vector<unsigned long> NetWmIconData(const std::vector<IconImage>& images);
void SetIconProperty(const X11Display& display, Window window,
                     const std::vector<unsigned long>& icon);

// The locale the environment asks for, as POSIX resolves LC_CTYPE: LC_ALL, else LC_CTYPE,
// else LANG, the first that is set and not empty; "C" if none is.
std::string EnvironmentLocale();

}  // namespace platform::x11
