// Two draw targets are the same only when every member is: the X11 backend keeps collecting
// lines into one batch for as long as the targets compare equal.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"

namespace {

using platform::DrawTarget;

TEST(DrawTarget, EqualOnlyWhenEveryMemberIs) {
  const DrawTarget base{
      .form = 7, .origin = {3, -4}, .clip = {1, 2, 30, 40}, .color = {10, 20, 30}};
  EXPECT_EQ(base, base);
  EXPECT_EQ(base, DrawTarget(base));
  // Each differs from the base in one member, or one coordinate or channel of it.
  std::vector<DrawTarget> others(10, base);
  others[0].form = 8;
  others[1].origin.x = 4;
  others[2].origin.y = -5;
  others[3].clip.left = 0;
  others[4].clip.top = 3;
  others[5].clip.right = 31;
  others[6].clip.bottom = -40;
  others[7].color.red = 11;
  others[8].color.green = 0;
  others[9].color.blue = 255;
  // Named in the messages rather than with SCOPED_TRACE, whose per-thread trace starts a
  // watcher thread on Windows that Wine now and then crashes on at process exit.
  for (std::size_t i = 0; i < others.size(); ++i) {
    EXPECT_FALSE(base == others[i]) << "target " << i;
    EXPECT_FALSE(others[i] == base) << "target " << i;
    EXPECT_TRUE(base != others[i]) << "target " << i;
  }
}

}  // namespace
