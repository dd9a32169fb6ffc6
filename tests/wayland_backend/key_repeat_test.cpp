// Key repeat's timer on the real clock: a held key comes due after the delay and stays due at
// the rate; its release, another key's press or a rate of 0 stop it. Each wait is for the
// timer's descriptor, not a sleep.
#include "platform/wayland/key_repeat.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace platform::wayland {
namespace {

// Whether the timer fires within `milliseconds`.
bool FiresWithin(const KeyRepeat& repeat, int milliseconds) {
  pollfd timer{.fd = repeat.Descriptor(), .events = POLLIN, .revents = 0};
  return poll(&timer, 1, milliseconds) == 1;
}

constexpr int kLongEnough = 2000;  // far beyond the delays below, for a busy machine
constexpr int kCode = 28;          // KEY_ENTER

TEST(KeyRepeat, AHeldKeyComesDueAfterTheDelayAndAgainAtTheRate) {
  KeyRepeat repeat;
  repeat.SetRate(50, 30);
  EXPECT_FALSE(repeat.Due());
  repeat.Start(kCode, Key::kReturn);
  EXPECT_FALSE(repeat.Due()) << "due before its delay";
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(FiresWithin(repeat, kLongEnough)) << "press " << press;
    EXPECT_EQ(repeat.Due(), Key::kReturn);
    EXPECT_FALSE(repeat.Due()) << "one press per expiry read";
  }
}

TEST(KeyRepeat, ItsReleaseStopsItAndAnotherKeysReleaseDoesNot) {
  KeyRepeat repeat;
  repeat.SetRate(100, 10);
  repeat.Start(kCode, Key::kSpace);
  repeat.Stop(kCode + 1);
  ASSERT_TRUE(FiresWithin(repeat, kLongEnough));
  EXPECT_EQ(repeat.Due(), Key::kSpace);
  repeat.Stop(kCode);
  EXPECT_FALSE(FiresWithin(repeat, 100));
  EXPECT_FALSE(repeat.Due());
}

TEST(KeyRepeat, ARateOfZeroRepeatsNothing) {
  KeyRepeat repeat;
  repeat.SetRate(0, 10);
  repeat.Start(kCode, Key::kReturn);
  EXPECT_FALSE(FiresWithin(repeat, 100));
  EXPECT_FALSE(repeat.Due());
}

// A new rate from the compositor ends the repeat begun under the old one.
TEST(KeyRepeat, ANewRateStopsTheRepeat) {
  KeyRepeat repeat;
  repeat.SetRate(100, 10);
  repeat.Start(kCode, Key::kReturn);
  repeat.SetRate(100, 10);
  EXPECT_FALSE(FiresWithin(repeat, 100));
}

}  // namespace
}  // namespace platform::wayland
