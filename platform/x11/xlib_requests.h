// What the backend takes from Xlib's interface for extensions (Xlibint.h).
//
// Two requests written out as Xlib's own functions write them, for what those functions do
// besides or before sending them, which the program does not want:
// - XCreatePixmap of depth 1 hands every new bitmap to libXcursor, which it loads for that on
//   the spot (see bitmap.h);
// - XChangeProperty takes 32-bit items as longs, so 32-bit values would first be widened into
//   a copy twice their size, which Xlib then narrows again as it sends them.
// Both go into Xlib's own request stream, in order with the requests before and after them,
// and are sent with them.
//
// And the data given with a display's exit handler, by which Xlib's error handler, which gets
// no more than the display, finds the object that owns it.
#pragma once

#include <cstddef>
#include <span>

#include "platform/geometry.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

struct Xlib;

// A new pixmap of depth 1 (a bitmap) of `size`, on the screen of `drawable`.
Pixmap RequestBitmap(const Xlib& xlib, Display* display, Drawable drawable, Size size);

// Replaces `window`'s `property` with `values`, 32-bit values in this machine's byte order, as
// items of `type` and format 32. False, sending nothing, if they do not fit in one request of
// the server's ordinary maximum length (XMaxRequestSize; 256 KiB on today's servers).
bool ReplaceProperty32(const Xlib& xlib, Display* display, Window window, Atom property, Atom type,
                       std::span<const std::byte> values);

// The data given to XSetIOErrorExitHandler with `handler` on `display`; null if `display`'s
// exit handler is another (or none was set).
void* ExitHandlerData(Display* display, void (*handler)(Display*, void*));

}  // namespace platform::x11
