#include "platform/x11/own_windows.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <utility>

namespace platform::x11 {
namespace {

// Xlib keeps data for each (display, window, context) in its context manager; the context of
// this name marks the windows of ours and leads to their list.
XContext OwnWindowsContext() {
  return XStringToContext("pentagon-fractal own windows");
}

}  // namespace

void OwnWindows::Add(Window window) {
  entries_.push_back({.window = window});
  XSaveContext(display_, window, OwnWindowsContext(), reinterpret_cast<XPointer>(this));
}

void OwnWindows::Destroy(Window window) {
  Entry* entry = Find(window);
  if (entry != nullptr) {
    if (entry->gone) return;
    entry->destroy_serial = NextRequest(display_);
  }
  XDestroyWindow(display_, window);
}

void OwnWindows::Destroyed(Window window) {
  Entry* entry = Find(window);
  if (entry != nullptr && entry->destroy_serial == 0) entry->gone = true;
}

bool OwnWindows::Gone(Window window) const {
  const Entry* entry = Find(window);
  return entry != nullptr && entry->gone;
}

// A window that is gone makes the request fail with BadDrawable, which the error handler
// explains (ExplainsError).
void OwnWindows::Confirm(Window window) {
  Window root = None;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth);
}

OwnWindows* OwnWindows::Of(Display* display, Window window) {
  XPointer data = nullptr;
  if (XFindContext(display, window, OwnWindowsContext(), &data) != 0) return nullptr;
  return reinterpret_cast<OwnWindows*>(data);
}

bool OwnWindows::ExplainsError(Window window, unsigned long serial) {
  Entry* entry = Find(window);
  if (entry == nullptr || (entry->destroy_serial != 0 && serial > entry->destroy_serial)) {
    return false;
  }
  entry->gone = true;
  return true;
}

OwnWindows::Entry* OwnWindows::Find(Window window) {
  return const_cast<Entry*>(std::as_const(*this).Find(window));
}

const OwnWindows::Entry* OwnWindows::Find(Window window) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [window](const Entry& entry) { return entry.window == window; });
  return found != entries_.end() ? &*found : nullptr;
}

}  // namespace platform::x11
