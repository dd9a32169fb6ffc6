#include "platform/x11/own_windows.h"

#include <algorithm>
#include <utility>

#include "platform/x11/xlib_library.h"

namespace platform::x11 {

void OwnWindows::Add(Window window) {
  entries_.push_back({.window = window});
}

void OwnWindows::Destroy(Window window) {
  Entry* entry = Find(window);
  if (entry != nullptr) {
    if (entry->gone) return;
    entry->destroy_serial = NextRequest(display_);
  }
  xlib_.XDestroyWindow(display_, window);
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
  xlib_.XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth);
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
