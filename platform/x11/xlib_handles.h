// Xlib's handle types, named as Xlib names them, for the backend's headers: they declare
// what they hold and take without including Xlib, so its macros (None, Bool, Status...) stay
// in the .cpp files. x11_display.cpp checks that each is the very type Xlib defines.
#pragma once

struct _XDisplay;
struct _XGC;
struct _XImage;
union _XEvent;

namespace platform::x11 {

using Display = ::_XDisplay;
using GC = ::_XGC*;
using XImage = ::_XImage;
using XEvent = ::_XEvent;

// Server resources and atoms: XIDs, which Xlib passes as unsigned longs.
using XID = unsigned long;
using Window = XID;
using Pixmap = XID;
using Drawable = XID;
using Atom = unsigned long;

// No resource: Xlib's None.
inline constexpr XID kNoResource = 0;

}  // namespace platform::x11
