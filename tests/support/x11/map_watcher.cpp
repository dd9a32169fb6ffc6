/*
 * Selects SubstructureNotify on the root window, then reads events until a MapNotify comes.
 */
#include "tests/support/x11/map_watcher.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace x11_tests {

MapWatcher::MapWatcher(const std::string& display_name)
    : display_(XOpenDisplay(display_name.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("cannot open " + display_name);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // The round trip puts the selection in force before the constructor returns, so a program
  // started right afterwards cannot map unseen.
  XSync(display_, False);
}

MapWatcher::~MapWatcher() {
  XCloseDisplay(display_);
}

std::chrono::steady_clock::time_point MapWatcher::AwaitMap() {
  while (true) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == MapNotify) return std::chrono::steady_clock::now();
  }
}

}  // namespace x11_tests
