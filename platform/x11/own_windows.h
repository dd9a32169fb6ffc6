// The windows this connection made, watched for other clients destroying them.
//
// X lets any client destroy any window, ours too. What follows is no fault of this program:
// requests of ours already on their way meet the window gone and come back as BadWindow or
// BadDrawable errors, and its DestroyNotify arrives. So each window of ours is listed here
// when it is made; the X error handler asks ExplainsError whether an error is of that kind, and
// the backend learns from Gone that a window of its own is no more.
//
// Request serials tell who destroyed a window first. Once we destroy a window ourselves, a
// request of ours that names it later is our own fault; one up to and including our destroy
// request met a window that another client had destroyed before.
#pragma once

#include <vector>

#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

struct Xlib;

class OwnWindows {
 public:
  OwnWindows(const Xlib& xlib, Display* display) : xlib_(xlib), display_(display) {}
  OwnWindows(const OwnWindows&) = delete;
  OwnWindows& operator=(const OwnWindows&) = delete;

  // Lists `window`, just made on the connection.
  void Add(Window window);
  // Lists `picture`, a RENDER picture of `window`, listed: the server frees it with the
  // window, and the errors about it then (the extension's BadPicture, `bad_picture`) count as
  // errors about the window.
  void AddPicture(Window window, unsigned long picture, int bad_picture);
  // Whether `error_code` is RENDER's BadPicture, once a picture is listed.
  bool IsBadPicture(int error_code) const {
    return bad_picture_ != 0 && error_code == bad_picture_;
  }
  // Destroys `window`, unless another client has already done so.
  void Destroy(Window window);
  // Its DestroyNotify arrived; unless we destroyed it ourselves, another client did.
  void Destroyed(Window window);
  // Whether another client has destroyed `window`.
  bool Gone(Window window) const;
  // Asks the server, in a round trip, whether `window` is still there; if not, another client
  // has destroyed it, and it is gone from now on.
  void Confirm(Window window);

  // Whether the error about `resource`, a window or a picture of one, from the request of
  // serial `serial` comes from another client having destroyed the window; if so, the window
  // counts as gone from now on.
  bool ExplainsError(unsigned long resource, unsigned long serial);

 private:
  struct Entry {
    Window window;
    unsigned long picture = 0;         // of RENDER, for lines; 0: none
    unsigned long destroy_serial = 0;  // of our request that destroyed it; 0: none yet
    bool gone = false;                 // destroyed by another client
  };
  // The entry of the window `resource`, or of the window whose picture it is.
  Entry* Find(unsigned long resource);
  const Entry* Find(unsigned long resource) const;

  const Xlib& xlib_;
  Display* display_;
  int bad_picture_ = 0;
  // A window stays listed after its destruction: errors about it may still be on their way.
  std::vector<Entry> entries_;
};

}  // namespace platform::x11
