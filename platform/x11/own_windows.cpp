/*
 * Keeps a record for each listed window and uses it to tell another client's destruction from our
 * own. A window becomes gone through Destroyed or ExplainsError, and destroy_serial, set by
 * Destroy, limits both.
 */
#include "platform/x11/own_windows.h"

#include <algorithm>
#include <utility>

#include "platform/x11/xlib_library.h"

namespace platform::x11 {

void OwnWindows::Add(Window window) {
  entries_.push_back({.window = window});
}

void OwnWindows::AddPicture(Window window, unsigned long picture, int bad_picture) {
  Entry* entry = Find(window);
  if (entry == nullptr) return;
  entry->picture = picture;
  bad_picture_ = bad_picture;
}

void OwnWindows::Destroy(Window window) {
  Entry* entry = Find(window);
  if (entry != nullptr) {
    // A request naming a window that is gone would only bring back another error.
    if (entry->gone) return;
    // Read before the request is made, so that it is the serial XDestroyWindow itself gets.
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
  // The reply is not used; waiting for it is what brings a pending error to the handler before
  // this returns.
  xlib_.XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth);
}

bool OwnWindows::ExplainsError(unsigned long resource, unsigned long serial) {
  Entry* entry = Find(resource);
  // With a destroy serial of 120, an error from request 120 is explained and one from 121 is not.
  if (entry == nullptr || (entry->destroy_serial != 0 && serial > entry->destroy_serial)) {
    return false;
  }
  entry->gone = true;
  return true;
}

OwnWindows::Entry* OwnWindows::Find(unsigned long resource) {
  return const_cast<Entry*>(std::as_const(*this).Find(resource));
}

const OwnWindows::Entry* OwnWindows::Find(unsigned long resource) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [resource](const Entry& entry) {
    // Without the test for 0, a resource of 0 would match any window that has no picture.
    return entry.window == resource || (entry.picture != 0 && entry.picture == resource);
  });
  return found != entries_.end() ? &*found : nullptr;
}

}  // namespace platform::x11
