#include "platform/wayland/key_repeat.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform::wayland {
namespace {

constexpr long kNanosecondsPerMillisecond = 1'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;

timespec FromNanoseconds(long long nanoseconds) {
  return {.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
          .tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
}

}  // namespace

KeyRepeat::KeyRepeat() : timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (timer_ < 0) {
    throw EBackendError(std::string("no timer for key repeat: ") + std::strerror(errno));
  }
}

KeyRepeat::~KeyRepeat() {
  close(timer_);
}

void KeyRepeat::SetRate(std::int32_t rate, std::int32_t delay) {
  rate_ = rate > 0 ? rate : 0;
  delay_ = delay > 0 ? delay : 0;
  StopAll();
}

// A delay of 0 would disarm the timer: the first repeat comes a nanosecond later instead.
void KeyRepeat::Start(std::uint32_t code, Key key) {
  if (rate_ == 0) {
    StopAll();
    return;
  }
  code_ = code;
  key_ = key;
  const long long delay = static_cast<long long>(delay_) * kNanosecondsPerMillisecond;
  Arm({.it_interval = FromNanoseconds(kNanosecondsPerSecond / rate_),
       .it_value = FromNanoseconds(delay > 0 ? delay : 1)});
}

void KeyRepeat::Stop(std::uint32_t code) {
  if (code_ == code) StopAll();
}

void KeyRepeat::StopAll() {
  code_.reset();
  Arm({});
}

// A timer stopped already is not stopped again: each key press stops the repeat before it.
void KeyRepeat::Arm(const itimerspec& when) {
  const bool arming = when.it_value.tv_sec != 0 || when.it_value.tv_nsec != 0;
  if (!arming && !armed_) return;
  timerfd_settime(timer_, 0, &when, nullptr);
  armed_ = arming;
}

// Repeats that came due while the program was busy are one press, not a burst of them. A
// stopped timer has none: stopping it dropped those that had come.
std::optional<Key> KeyRepeat::Due() {
  if (!armed_) return std::nullopt;
  std::uint64_t expirations = 0;
  if (read(timer_, &expirations, sizeof expirations) != sizeof expirations) return std::nullopt;
  if (!code_ || expirations == 0) return std::nullopt;
  return key_;
}

}  // namespace platform::wayland
