// The buffers a window's frames go into: at most three, a busy one never handed out again
// until released, each brought up to date by what it missed, and a change of size dropping
// the old ones without taking one from the compositor.
#include "platform/wayland/buffer_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform::wayland {
namespace {

struct FakeBuffer {
  Size size;
};

class BufferPoolTest : public ::testing::Test {
 protected:
  using Pool = BufferPool<FakeBuffer>;

  Pool::Entry* Acquire(Size size) {
    return pool_.Acquire(size, [this](Size s) {
      ++made_;
      return std::make_unique<FakeBuffer>(FakeBuffer{s});
    });
  }
  // A frame: the buffer acquired is handed to the compositor with `damage`.
  FakeBuffer* Frame(Size size, const Rect& damage) {
    Pool::Entry* entry = Acquire(size);
    if (entry == nullptr) return nullptr;
    copied_ = entry->stale.Union(damage);
    pool_.Present(*entry, damage);
    return entry->buffer.get();
  }

  Pool pool_;
  int made_ = 0;
  Rect copied_;  // what the last frame copied from the image
};

constexpr Size kSize{320, 240};
constexpr Rect kWhole{0, 0, 320, 240};

TEST_F(BufferPoolTest, ANewBufferIsCopiedWholeAndAReusedOneWhatItMissed) {
  FakeBuffer* first = Frame(kSize, {10, 10, 20, 20});
  EXPECT_EQ(copied_, kWhole);
  FakeBuffer* second = Frame(kSize, {30, 40, 50, 60});  // the first is still busy
  ASSERT_NE(second, first);
  EXPECT_EQ(copied_, kWhole);
  ASSERT_TRUE(pool_.Release(first));
  // The first missed the second's frame, and this frame's own change comes on top.
  EXPECT_EQ(Frame(kSize, {100, 5, 101, 6}), first);
  EXPECT_EQ(copied_, (Rect{30, 5, 101, 60}));
  ASSERT_TRUE(pool_.Release(second));
  EXPECT_EQ(Frame(kSize, {0, 0, 1, 1}), second);
  EXPECT_EQ(copied_, (Rect{0, 0, 101, 6}));  // the third frame's change and this one's
  EXPECT_EQ(made_, 2);
}

TEST_F(BufferPoolTest, AtMostThreeBuffersAndNoneWhileAllAreBusy) {
  std::vector<FakeBuffer*> busy;
  for (int i = 0; i < 3; ++i) busy.push_back(Frame(kSize, {0, 0, 1, 1}));
  EXPECT_EQ(pool_.Count(), 3u);
  EXPECT_EQ(Acquire(kSize), nullptr);
  EXPECT_EQ(made_, 3);
  ASSERT_TRUE(pool_.Release(busy[1]));
  Pool::Entry* entry = Acquire(kSize);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->buffer.get(), busy[1]);
  EXPECT_EQ(made_, 3);
}

TEST_F(BufferPoolTest, ANewSizeDropsFreeBuffersAtOnceAndBusyOnesOnRelease) {
  FakeBuffer* busy = Frame(kSize, kWhole);
  FakeBuffer* free = Frame(kSize, kWhole);
  ASSERT_TRUE(pool_.Release(free));
  const Size larger{400, 300};
  FakeBuffer* resized = Frame(larger, {0, 0, 400, 300});
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->size, larger);
  EXPECT_EQ(pool_.Count(), 2u);  // the busy one of the old size, and the new one
  ASSERT_TRUE(pool_.Release(busy));
  EXPECT_EQ(pool_.Count(), 1u);
  EXPECT_FALSE(pool_.Release(busy));  // gone
  ASSERT_TRUE(pool_.Release(resized));
  EXPECT_EQ(Frame(larger, {1, 1, 2, 2}), resized);
}

}  // namespace
}  // namespace platform::wayland
