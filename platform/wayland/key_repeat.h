// Key repeat, which a Wayland client does itself: a held key is pressed again after the
// compositor's delay and then at its rate (wl_keyboard.repeat_info), by a timer whose
// descriptor joins the event loop's wait.
//
// One key repeats at a time, the one pressed last, as on X11 and Windows; its release, or a
// release of the keyboard's focus, stops it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"

struct itimerspec;

namespace platform::wayland {

class KeyRepeat {
 public:
  // Throws EBackendError if there is no timer to be had.
  KeyRepeat();
  ~KeyRepeat();
  KeyRepeat(const KeyRepeat&) = delete;
  KeyRepeat& operator=(const KeyRepeat&) = delete;

  // Presses per second, 0 for none, and the delay in milliseconds before the first.
  void SetRate(std::int32_t rate, std::int32_t delay);
  // `key` (key code `code`) went down: it repeats from now on.
  void Start(std::uint32_t code, Key key);
  // The key `code` went up: if it is the one repeating, it stops.
  void Stop(std::uint32_t code);
  void StopAll();

  int Descriptor() const { return timer_; }
  // The key to press again if its time has come since the last call, without waiting.
  std::optional<Key> Due();

 private:
  void Arm(const itimerspec& when);

  int timer_ = -1;
  bool armed_ = false;
  std::int32_t rate_ = 0;
  std::int32_t delay_ = 0;
  std::optional<std::uint32_t> code_;
  Key key_ = Key::kSpace;
};

}  // namespace platform::wayland
