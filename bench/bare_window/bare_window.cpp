// The floor the program is measured against: the least an Xlib program does to open a window
// like the program's and draw the figure's lines on Return or Space. No button, font, icon or
// class library; the lines are worked out in plain double as they are drawn and handed to Xlib
// one by one (XDrawLine, which Xlib gathers into PolySegment requests), so nothing of the figure
// stays in memory. Its lines differ from the program's in a few end points and in how the
// server rasterizes them; for a floor that does not matter.
//
// Like the program it sets _NET_WM_PID, accepts WM_DELETE_WINDOW, takes the keyboard focus
// when it maps and ends when its window is closed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "bench/bare_figure.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bare-window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 419, 145, 320,
                                            240, 0, BlackPixel(display, screen), 0xF0F0F0);
  XStoreName(display, window, "Form1");
  std::array<char*, 3> names{const_cast<char*>("WM_PROTOCOLS"),
                             const_cast<char*>("WM_DELETE_WINDOW"),
                             const_cast<char*>("_NET_WM_PID")};
  std::array<Atom, 3> atoms{};
  XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
  XSetWMProtocols(display, window, &atoms[1], 1);
  const long pid = getpid();
  XChangeProperty(display, window, atoms[2], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  const bare_figure::Figure figure([display, window, gc](int x1, int y1, int x2, int y2) {
    XDrawLine(display, window, gc, x1, y1, x2, y2);
  });
  XMapWindow(display, window);

  for (bool running = true; running;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) {
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
    } else if (event.type == KeyPress && (XLookupKeysym(&event.xkey, 0) == XK_Return ||
                                          XLookupKeysym(&event.xkey, 0) == XK_space)) {
      figure.Draw();
    } else if (event.type == ClientMessage &&
               static_cast<Atom>(event.xclient.data.l[0]) == atoms[1]) {
      running = false;
    }
  }
  XCloseDisplay(display);
  return 0;
}
