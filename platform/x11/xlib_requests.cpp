#include "platform/x11/xlib_requests.h"

#include <cstdint>
#include <type_traits>

#include "platform/x11/xlib_library.h"

// Xlib's interface for writing requests, as its extension libraries use it. It comes last and
// its macros min and max go, as they would break the standard headers. Its own macros for
// requests (GetReq, XAllocID, ...) cast in C style and call Xlib directly; what they do is
// written out here through the loaded functions. The display is named dpy, as the macros that
// remain expect.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace platform::x11 {

static_assert(std::is_same_v<decltype(Xlib::GetRequest), decltype(&::_XGetRequest)>);
static_assert(std::is_same_v<decltype(Xlib::Send), decltype(&::_XSend)>);

// As XCreatePixmap does it, without the notice to the cursor library.
Pixmap RequestBitmap(const Xlib& xlib, Display* dpy, Drawable drawable, Size size) {
  LockDisplay(dpy);
  auto* request =
      static_cast<xCreatePixmapReq*>(xlib.GetRequest(dpy, X_CreatePixmap, sz_xCreatePixmapReq));
  const XID pixmap = dpy->resource_alloc(dpy);
  request->depth = 1;
  request->pid = static_cast<CARD32>(pixmap);
  request->drawable = static_cast<CARD32>(drawable);
  request->width = static_cast<CARD16>(size.width);
  request->height = static_cast<CARD16>(size.height);
  UnlockDisplay(dpy);
  SyncHandle();
  return pixmap;
}

// As XChangeProperty does it for format 32 (mode Replace), the values sent as they are.
bool ReplaceProperty32(const Xlib& xlib, Display* dpy, Window window, Atom property, Atom type,
                       std::span<const std::byte> values) {
  const std::size_t units = values.size() / 4;
  if (values.size() % 4 != 0 ||
      sz_xChangePropertyReq / 4 + units > static_cast<std::size_t>(xlib.XMaxRequestSize(dpy))) {
    return false;
  }
  LockDisplay(dpy);
  auto* request = static_cast<xChangePropertyReq*>(
      xlib.GetRequest(dpy, X_ChangeProperty, sz_xChangePropertyReq));
  request->window = static_cast<CARD32>(window);
  request->property = static_cast<CARD32>(property);
  request->type = static_cast<CARD32>(type);
  request->mode = PropModeReplace;
  request->format = 32;
  request->nUnits = static_cast<CARD32>(units);
  request->length = static_cast<CARD16>(request->length + units);
  // Sends what Xlib holds and the values, in one write.
  xlib.Send(dpy, reinterpret_cast<const char*>(values.data()), static_cast<long>(values.size()));
  UnlockDisplay(dpy);
  SyncHandle();
  return true;
}

// Xlib keeps both in the display (since libX11 1.7.1, which XSetIOErrorExitHandler needs).
void* ExitHandlerData(Display* dpy, void (*handler)(Display*, void*)) {
  return dpy->exit_handler == handler ? dpy->exit_handler_data : nullptr;
}

}  // namespace platform::x11
