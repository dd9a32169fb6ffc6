// libX11, loaded when the program runs on X11: a run on Wayland maps none of it, nor the
// libraries behind it (libxcb, libXau, libXdmcp...), which it would otherwise map and relocate
// at every start-up.
//
// The functions keep their names as members of Xlib (`xlib.XFlush(display)`), each a pointer of
// exactly the type Xlib's own header declares, so a call reads as in Xlib's documentation. Xlib's
// macros (DefaultRootWindow, ConnectionNumber, XDestroyImage...) read the Display and image
// structures and stay as they are.
//
// The one header of this folder that brings in Xlib: only .cpp files include it.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <memory>

#include "platform/posix/shared_library.h"

namespace platform::x11 {

#define PENTAGON_XLIB_FUNCTIONS(F) \
  F(XOpenDisplay)                  \
  F(XCloseDisplay)                 \
  F(XSetErrorHandler)              \
  F(XSetIOErrorHandler)            \
  F(XSetIOErrorExitHandler)        \
  F(XGetErrorText)                 \
  F(XInternAtoms)                  \
  F(XPending)                      \
  F(XNextEvent)                    \
  F(XFlush)                        \
  F(XFree)                         \
  F(XMaxRequestSize)               \
  F(XExtendedMaxRequestSize)       \
  F(XCreateWindow)                 \
  F(XDestroyWindow)                \
  F(XMapRaised)                    \
  F(XMapSubwindows)                \
  F(XClearArea)                    \
  F(XGetGeometry)                  \
  F(XSetInputFocus)                \
  F(XSendEvent)                    \
  F(XLookupKeysym)                 \
  F(XRefreshKeyboardMapping)       \
  F(XkbSetDetectableAutoRepeat)    \
  F(XChangeProperty)               \
  F(XDeleteProperty)               \
  F(XGetWindowProperty)            \
  F(XAllocClassHint)               \
  F(XAllocSizeHints)               \
  F(XAllocWMHints)                 \
  F(XSetClassHint)                 \
  F(XSetCommand)                   \
  F(XSetWMHints)                   \
  F(XSetWMProperties)              \
  F(XSetWMProtocols)               \
  F(XCreatePixmap)                 \
  F(XFreePixmap)                   \
  F(XCreateGC)                     \
  F(XFreeGC)                       \
  F(XSetForeground)                \
  F(XSetFunction)                  \
  F(XSetStipple)                   \
  F(XSetTSOrigin)                  \
  F(XFillRectangle)                \
  F(XFillRectangles)               \
  F(XCreateImage)                  \
  F(XInitImage)                    \
  F(XPutImage)

struct Xlib {
#define PENTAGON_XLIB_MEMBER(name) decltype(&::name) name = nullptr;
  PENTAGON_XLIB_FUNCTIONS(PENTAGON_XLIB_MEMBER)
#undef PENTAGON_XLIB_MEMBER
  // Xlib's interface for writing requests (_XGetRequest, _XSend in Xlibint.h), for
  // xlib_requests.cpp, which checks these types against their declarations there.
  void* (*GetRequest)(Display* display, unsigned char type, std::size_t length) = nullptr;
  void (*Send)(Display* display, const char* data, long size) = nullptr;

  // Loads libX11.so.6 and finds all of the above. Throws EBackendError if it cannot be loaded
  // or lacks one of them, with nothing left loaded.
  static std::unique_ptr<Xlib> Load();
  // Closes the library: every display must be closed and Xlib's error handlers set back before.
  // (Had Xlib loaded libXcursor for a new bitmap, which the program gives it no cause to, see
  // bitmap.h, that library would keep libX11 loaded, as it needs it.)
  ~Xlib() = default;
  Xlib(const Xlib&) = delete;
  Xlib& operator=(const Xlib&) = delete;

 private:
  Xlib();
  posix::SharedLibrary library_;
};

}  // namespace platform::x11
