// The window's image as the Wayland backend keeps it: lines gathered in a batch land on exactly
// the rasterizer's pixels within the target's clip and the image, the whole figure included;
// the changed area is what they and the placed pixels cover.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/raster/line_raster.h"
#include "platform/wayland/image_lines.h"
#include "platform/wayland/window_image.h"
#include "tests/support/figure_segments.h"
#include "tests/wayland_backend/frame_buffers.h"

namespace platform::wayland {
namespace {

constexpr Rgb kBackground{240, 240, 240};
constexpr Rgb kBlack{0, 0, 0};

// The image the lines should give: the rasterizer's pixels, clipped to `clip` (relative to
// `origin`) and to the image.
PixelImage Expected(Size size, const DrawTarget& target, const std::vector<LineSegment>& lines) {
  PixelImage image(size, kBackground);
  const PixelView view = image.View();
  const Rect window{-target.origin.x, -target.origin.y, size.width - target.origin.x,
                    size.height - target.origin.y};
  for (const LineSegment& line : lines) {
    ForEachLinePixelIn(line.from, line.to, target.clip.Intersect(window), [&](Point p) {
      view.At({target.origin.x + p.x, target.origin.y + p.y}) = PixelOf(target.color);
    });
  }
  return image;
}

struct Drawing {
  const char* name;
  Size size;
  DrawTarget target;
};

TEST(ImageLines, SetTheRasterizersPixelsWithinTheClipAndTheImage) {
  const std::vector<LineSegment> figure = figure_support::FigureSegments();
  const std::vector<LineSegment> edges = {{{-50, 3}, {400, 7}},     {{5, -20}, {9, 600}},
                                          {{300, 230}, {340, 250}}, {{0, 0}, {1, 0}},
                                          {{17, 17}, {17, 17}},     {{319, 239}, {0, 0}}};
  const Drawing drawings[] = {
      {"the figure's paint box in the first window",
       {320, 240},
       {.form = 1, .origin = {8, 8}, .clip = {0, 0, 585, 497}, .color = kBlack}},
      {"the figure in a window larger than the box",
       {700, 600},
       {.form = 1, .origin = {8, 8}, .clip = {0, 0, 585, 497}, .color = kBlack}},
      {"a clip inside the window",
       {320, 240},
       {.form = 1, .origin = {20, 30}, .clip = {10, 5, 100, 90}, .color = {200, 0, 0}}},
      {"an origin left of and above the window",
       {320, 240},
       {.form = 1, .origin = {-40, -25}, .clip = {0, 0, 400, 300}, .color = kBlack}},
  };
  for (const Drawing& drawing : drawings) {
    for (const std::vector<LineSegment>* lines : {&figure, &edges}) {
      SCOPED_TRACE(drawing.name);
      WindowImage image = MemoryImage();
      image.Reset(drawing.size, kBackground);
      image.Present();
      ImageLines batch;
      batch.Begin(drawing.target, image);
      // In runs, as the canvas hands them over.
      for (std::size_t start = 0; start < lines->size(); start += 256) {
        const std::size_t count = std::min<std::size_t>(256, lines->size() - start);
        batch.Add(std::span(*lines).subspan(start, count));
      }
      const Rect drawn = batch.Flush();
      const PixelImage expected = Expected(drawing.size, drawing.target, *lines);
      EXPECT_TRUE(Copy(image.Pixels()) == expected);
      EXPECT_EQ(image.Changed(), drawn);
      // The box holds every pixel that changed, and is tight.
      Rect box;
      for (std::int32_t y = 0; y < drawing.size.height; ++y) {
        for (std::int32_t x = 0; x < drawing.size.width; ++x) {
          if (expected.At({x, y}) != PixelOf(kBackground)) box = box.Union({x, y, x + 1, y + 1});
        }
      }
      EXPECT_EQ(drawn, box);
    }
  }
}

TEST(ImageLines, ADiscardedBatchDrawsNothing) {
  WindowImage image = MemoryImage();
  image.Reset({320, 240}, kBackground);
  image.Present();
  ImageLines batch;
  const DrawTarget target{.form = 1, .origin = {8, 8}, .clip = {0, 0, 585, 497}, .color = kBlack};
  batch.Begin(target, image);
  const std::vector<LineSegment> lines = {{{0, 0}, {100, 100}}};
  batch.Add(lines);
  batch.Discard(image);
  EXPECT_EQ(batch.Flush(), Rect{});
  EXPECT_TRUE(Copy(image.Pixels()) == PixelImage({320, 240}, kBackground));
  EXPECT_TRUE(image.Changed().IsEmpty());
}

// On an output of scale 3 each of the image's pixels is 3 x 3 of the buffer's: the same picture
// as at scale 1, every pixel made a square, and its changes damaged as squares too.
TEST(WindowImage, AtAScaleEachPixelIsASquareOfTheBuffer) {
  const std::vector<LineSegment> lines = {
      {{-50, 3}, {400, 7}}, {{5, -20}, {9, 600}}, {{30, 23}, {34, 25}}, {{17, 17}, {18, 17}}};
  const DrawTarget target{.form = 1, .origin = {2, 1}, .clip = {0, 0, 50, 40}, .color = kBlack};
  PixelImage button({10, 6}, {0, 120, 215});
  button.View().At({9, 5}) = PixelOf({1, 2, 3});
  const auto draw = [&](WindowImage& image, std::int32_t scale) {
    image.Reset({48, 36}, kBackground, scale);
    image.Present();
    ImageLines batch;
    batch.Begin(target, image);
    batch.Add(lines);
    batch.Flush();
    image.Place(button, {40, 32});
  };
  WindowImage plain = MemoryImage();
  draw(plain, 1);
  WindowImage scaled = MemoryImage();
  draw(scaled, 3);
  EXPECT_EQ(scaled.Extent(), (Size{48, 36}));
  ASSERT_EQ(scaled.Pixels().size, (Size{144, 108}));
  for (std::int32_t y = 0; y < 108; ++y) {
    for (std::int32_t x = 0; x < 144; ++x) {
      ASSERT_EQ(scaled.Pixels().At({x, y}), plain.Pixels().At({x / 3, y / 3})) << x << ", " << y;
    }
  }
  EXPECT_EQ(scaled.Changed(), plain.Changed());
  const Rect changed = plain.Changed();
  EXPECT_EQ(scaled.ChangedInBuffer(),
            (Rect{changed.left * 3, changed.top * 3, changed.right * 3, changed.bottom * 3}));
}

TEST(WindowImage, PlacesPixelsClippedToTheImage) {
  WindowImage image = MemoryImage();
  image.Reset({40, 30}, kBackground);
  EXPECT_EQ(image.Changed(), (Rect{0, 0, 40, 30}));
  image.Present();
  EXPECT_TRUE(image.Changed().IsEmpty());
  PixelImage square({10, 10}, {1, 2, 3});
  square.View().At({0, 0}) = PixelOf({9, 9, 9});
  image.Place(square, {35, -5});  // only its lower left part is inside
  EXPECT_EQ(image.Changed(), (Rect{35, 0, 40, 5}));
  PixelImage expected({40, 30}, kBackground);
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 35; x < 40; ++x) expected.View().At({x, y}) = PixelOf({1, 2, 3});
  }
  EXPECT_TRUE(Copy(image.Pixels()) == expected);
  image.Place(square, {0, 0});
  EXPECT_EQ(image.Pixels().At({0, 0}), PixelOf({9, 9, 9}));
  EXPECT_EQ(image.Pixels().At({9, 9}), PixelOf({1, 2, 3}));
  EXPECT_EQ(image.Pixels().At({10, 10}), PixelOf(kBackground));
}

}  // namespace
}  // namespace platform::wayland
