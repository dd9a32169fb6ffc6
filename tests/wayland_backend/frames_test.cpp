// The window's image kept in its frames' buffers: every buffer presented holds the whole image
// as it stood, whichever buffers the compositor still has and in whatever order it releases
// them; a changed size starts afresh; no buffer is written while the compositor has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/backend.h"
#include "platform/raster/line_mask.h"
#include "platform/raster/line_raster.h"
#include "platform/raster/pixel_image.h"
#include "platform/wayland/window_image.h"
#include "tests/wayland_backend/frame_buffers.h"

namespace platform::wayland {
namespace {

constexpr Rgb kBackground{240, 240, 240};

// The image and, beside it, what it should hold, changed alike.
class Frames {
 public:
  explicit Frames(Size size) : image_(MemoryImage(&made_)), expected_(size, kBackground) {
    image_.Reset(size, kBackground);
  }

  void Square(Point at, Rgb color) {
    PixelImage square({7, 5}, color);
    image_.Place(square, at);
    const Rect inside =
        Rect::FromBounds(at.x, at.y, 7, 5)
            .Intersect({0, 0, expected_.GetSize().width, expected_.GetSize().height});
    for (std::int32_t y = inside.top; y < inside.bottom; ++y) {
      for (std::int32_t x = inside.left; x < inside.right; ++x) {
        expected_.View().At({x, y}) = PixelOf(color);
      }
    }
  }
  // Lines from `from` to each of `to` in `color`, plotted from a mask at `origin`, of `clip`
  // within the image.
  void Lines(Point origin, Point from, std::initializer_list<Point> to, Rgb color,
             const Rect& clip = {-1000, -1000, 1000, 1000}) {
    const Size size = expected_.GetSize();
    const Rect area =
        clip.Intersect({-origin.x, -origin.y, size.width - origin.x, size.height - origin.y});
    LineMask mask;
    mask.Reset(area);
    std::vector<LineSegment> lines;
    for (const Point end : to) lines.push_back({from, end});
    mask.Add(lines);
    image_.Plot(mask, {origin.x + area.left, origin.y + area.top}, color);
    for (const LineSegment& line : lines) {
      ForEachLinePixelIn(line.from, line.to, area, [&](Point p) {
        expected_.View().At({origin.x + p.x, origin.y + p.y}) = PixelOf(color);
      });
    }
  }
  void Resize(Size size) {
    image_.Reset(size, kBackground);
    expected_ = PixelImage(size, kBackground);
  }
  // Presents the image; the buffer must hold all of it, and be none the compositor has.
  const FrameBuffer* Present() {
    const FrameBuffer* frame = image_.Present();
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr) return nullptr;
    EXPECT_EQ(held_.count(frame), 0u) << "presented while the compositor has it";
    if (frame == mark_.first && frame->View().At(mark_.second) == kMark) {
      skipped_ = true;
      frame->View().At(mark_.second) = expected_.View().At(mark_.second);
    }
    EXPECT_TRUE(Copy(frame->View()) == expected_);
    // What the compositor has must stay as it was presented until it is released.
    held_.insert(frame);
    shown_.push_back({frame, Copy(frame->View())});
    return frame;
  }
  void Release(const FrameBuffer* frame) {
    for (const auto& [buffer, pixels] : shown_) {
      if (buffer == frame) {
        EXPECT_TRUE(Copy(buffer->View()) == pixels) << "written while held";
      }
    }
    std::erase_if(shown_, [frame](const auto& shown) { return shown.first == frame; });
    held_.erase(frame);
    image_.Release(frame);
  }

  // Sets pixel `at` of `buffer`, which the compositor released, to a pixel the image never
  // holds: a copy of that buffer's stale part, when it covers `at`, puts the image's pixel back.
  // Whether the next frame in that buffer left it is told by CopySkipped.
  void Mark(const FrameBuffer* buffer, Point at) {
    buffer->View().At(at) = kMark;
    mark_ = {buffer, at};
  }
  // Whether the marked buffer was presented with the mark still in it; forgets the mark.
  bool CopySkipped() {
    const bool skipped = skipped_;
    skipped_ = false;
    mark_ = {};
    return skipped;
  }

  WindowImage& Image() { return image_; }
  int Made() const { return made_; }

 private:
  int made_ = 0;
  WindowImage image_;
  PixelImage expected_;
  std::set<const FrameBuffer*> held_;
  std::vector<std::pair<const FrameBuffer*, PixelImage>> shown_;
  static constexpr std::uint32_t kMark = 0xFF123456;
  std::pair<const FrameBuffer*, Point> mark_{nullptr, {}};
  bool skipped_ = false;
};

TEST(WindowFrames, EachFrameHoldsTheWholeImageWhateverTheCompositorStillHas) {
  Frames frames({60, 40});
  const FrameBuffer* first = frames.Present();
  frames.Square({3, 4}, {255, 0, 0});
  const FrameBuffer* second = frames.Present();  // the first is still held
  EXPECT_NE(second, first);
  frames.Square({50, 30}, {0, 255, 0});
  frames.Square({57, 38}, {0, 0, 255});  // partly outside
  const FrameBuffer* third = frames.Present();
  frames.Release(first);
  frames.Square({20, 20}, {9, 9, 9});  // into the first again, which missed two frames
  EXPECT_EQ(frames.Present(), first);
  frames.Release(third);
  frames.Release(second);
  frames.Square({0, 0}, {1, 1, 1});
  frames.Present();
  EXPECT_EQ(frames.Made(), 3);
}

// A compositor that keeps the frame shown until the next comes (sway) has each buffer miss one
// frame: its lines and placed pixels, over each other, are caught up with, and so are two
// frames missed with a third buffer, and a new image.
TEST(WindowFrames, LinesAndPlacedPixelsAreCaughtUpWithInTheirOrder) {
  Frames frames({70, 50});
  const auto draw = [&frames](int i) {
    const auto shade = static_cast<std::uint8_t>(20 + 20 * i);
    frames.Lines({3, 2}, {i * 7, 1}, {{60, 45 - i * 4}, {10, 48}, {-5, 30}}, {shade, 0, 0});
    frames.Square({i * 9 % 63, 40 - i * 6 % 40}, {0, shade, 0});  // over lines, old and new
    frames.Lines({-4, 6}, {i * 10 % 70, 44}, {{69 - i * 3, 0}}, {0, 0, shade});  // over it
  };
  const FrameBuffer* held = frames.Present();
  for (int i = 0; i < 6; ++i) {
    draw(i);
    const FrameBuffer* next = frames.Present();
    frames.Release(held);
    held = next;
  }
  EXPECT_EQ(frames.Made(), 2);
  draw(6);
  const FrameBuffer* also_held = frames.Present();
  draw(7);
  const FrameBuffer* third = frames.Present();
  frames.Release(held);
  frames.Release(also_held);
  draw(8);  // into a buffer that missed two frames
  held = frames.Present();
  frames.Release(third);
  frames.Resize({70, 50});
  draw(9);
  const FrameBuffer* reset = frames.Present();
  frames.Release(held);
  draw(10);  // into a buffer that missed the new image
  frames.Present();
  frames.Release(reset);
  EXPECT_EQ(frames.Made(), 3);
}

// A frame that only plots the mask of the frame before in the same place and colour (the figure
// drawn again) needs no copy into a buffer that missed only such frames: the plot sets every
// pixel it misses. Any other change missed, or another mask, and the stale part is copied.
TEST(WindowFrames, APlotRepeatingTheLastFramesSkipsTheCopyOnlyWhereItMissedNothingElse) {
  Frames frames({60, 40});
  constexpr Rgb kRed{200, 0, 0};
  constexpr Rgb kBlue{0, 0, 200};
  // Two masks of the same extent and box [0, 40) x [0, 30): crossing lines.
  const auto down = [&frames](Rgb color) { frames.Lines({0, 0}, {0, 0}, {{40, 30}}, color); };
  const auto up = [&frames](Rgb color) { frames.Lines({0, 0}, {0, 29}, {{40, -1}}, color); };
  constexpr Point kOffTheLines{20, 2};
  constexpr Point kInTheSquare{36, 20};

  const FrameBuffer* a = frames.Present();
  frames.Square({10, 10}, {0, 200, 0});
  const FrameBuffer* b = frames.Present();
  frames.Release(a);
  down(kRed);  // into a, which missed a square
  EXPECT_EQ(frames.Present(), a);
  frames.Release(b);

  frames.Mark(b, kOffTheLines);
  down(kRed);  // b missed the same plot only
  EXPECT_EQ(frames.Present(), b);
  EXPECT_TRUE(frames.CopySkipped());
  frames.Release(a);

  frames.Square({30, 20}, {0, 200, 0});  // a button's look, over the lines; into a
  EXPECT_EQ(frames.Present(), a);
  frames.Release(b);
  frames.Mark(b, kInTheSquare);
  down(kRed);  // the same plot, but b missed the square
  EXPECT_EQ(frames.Present(), b);
  EXPECT_FALSE(frames.CopySkipped());
  frames.Release(a);

  frames.Mark(a, kOffTheLines);
  up(kRed);  // another mask of the same box: a misses the lines over the square
  EXPECT_EQ(frames.Present(), a);
  EXPECT_FALSE(frames.CopySkipped());
  frames.Release(b);

  frames.Mark(b, kOffTheLines);
  up(kBlue);  // the same mask in another colour: it sets every pixel b misses
  EXPECT_EQ(frames.Present(), b);
  EXPECT_TRUE(frames.CopySkipped());
  frames.Release(a);

  // A third buffer: b misses two frames, both the same plot.
  down(kBlue);
  EXPECT_EQ(frames.Present(), a);
  down(kBlue);
  const FrameBuffer* c = frames.Present();  // b and a held
  EXPECT_EQ(frames.Made(), 3);
  frames.Release(b);
  frames.Mark(b, kOffTheLines);
  down(kBlue);
  EXPECT_EQ(frames.Present(), b);
  EXPECT_TRUE(frames.CopySkipped());
  frames.Release(a);
  frames.Release(c);

  // b misses two frames of two masks: the second one plotted again is not enough.
  up(kRed);
  EXPECT_EQ(frames.Present(), a);
  down(kRed);
  EXPECT_EQ(frames.Present(), c);
  frames.Release(b);
  frames.Mark(b, kOffTheLines);
  down(kRed);
  EXPECT_EQ(frames.Present(), b);
  EXPECT_FALSE(frames.CopySkipped());
  frames.Release(a);
  frames.Release(c);

  // A frame that plots the same mask and then places pixels is not a repeat.
  down(kRed);  // into a, which missed two repeats
  frames.Square({30, 20}, {0, 0, 250});
  EXPECT_EQ(frames.Present(), a);
  frames.Release(b);
  frames.Mark(b, kInTheSquare);
  down(kRed);
  EXPECT_EQ(frames.Present(), b);
  EXPECT_FALSE(frames.CopySkipped());
  frames.Release(a);

  // The same mask elsewhere.
  const auto clipped = [&frames](Point origin) {
    frames.Lines(origin, {0, 0}, {{40, 30}}, {0, 150, 0}, {0, 0, 45, 35});
  };
  clipped({0, 0});
  EXPECT_EQ(frames.Present(), a);
  frames.Release(b);
  frames.Mark(b, kOffTheLines);
  clipped({10, 5});
  EXPECT_EQ(frames.Present(), b);
  EXPECT_FALSE(frames.CopySkipped());
}

TEST(WindowFrames, ChangesWhileAFrameIsHeldGoIntoOneBufferAndNoneIsMadeForNothing) {
  Frames frames({60, 40});
  frames.Present();
  for (int i = 0; i < 10; ++i) frames.Square({i * 5, i * 3}, {10, static_cast<std::uint8_t>(i), 0});
  frames.Present();
  EXPECT_EQ(frames.Image().Present(), nullptr);  // nothing changed since
  EXPECT_EQ(frames.Made(), 2);
}

// A compositor that copies what it is given (weston, mutter) releases a frame at once: the
// next frame goes into the same buffer, which is behind in nothing, rather than into another
// free one that would first have to catch up.
TEST(WindowFrames, AFrameReleasedAtOnceIsDrawnIntoAgain) {
  Frames frames({60, 40});
  const FrameBuffer* first = frames.Present();
  frames.Square({1, 1}, {1, 1, 1});
  const FrameBuffer* second = frames.Present();  // the first was still held
  frames.Release(first);
  frames.Release(second);
  for (int i = 0; i < 5; ++i) {
    frames.Square({i * 9, i * 6}, {0, 0, static_cast<std::uint8_t>(50 * i)});
    EXPECT_EQ(frames.Present(), second);
    frames.Release(second);
  }
  EXPECT_EQ(frames.Made(), 2);
}

TEST(WindowFrames, ANewSizeStartsAfreshAndDropsTheOldBuffersOnTheirRelease) {
  Frames frames({60, 40});
  const FrameBuffer* small = frames.Present();
  frames.Square({3, 4}, {255, 0, 0});
  frames.Resize({80, 50});
  frames.Square({70, 45}, {0, 255, 0});
  const FrameBuffer* large = frames.Present();
  EXPECT_EQ(frames.Image().BufferCount(), 2u);  // the held small one, and the large one
  frames.Release(small);
  EXPECT_EQ(frames.Image().BufferCount(), 1u);
  frames.Square({0, 0}, {0, 0, 255});
  frames.Present();
  frames.Release(large);
  frames.Square({10, 10}, {0, 0, 0});
  frames.Present();
}

TEST(WindowFrames, ACompositorThatKeepsEveryBufferEndsTheProgramWithAMessage) {
  Frames frames({60, 40});
  for (int i = 0; i < 3; ++i) {
    frames.Square({i, i}, {1, 2, 3});
    frames.Present();
  }
  try {
    frames.Square({5, 5}, {3, 2, 1});
    ADD_FAILURE() << "drawn into a buffer the compositor has";
  } catch (const EBackendError& error) {
    EXPECT_STREQ(error.what(), "the Wayland compositor keeps every frame buffer");
  }
}

}  // namespace
}  // namespace platform::wayland
