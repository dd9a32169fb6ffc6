// The headless backend's pixels: only the part of the form on the screen keeps any.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace {

using platform::HeadlessBackend;
using platform::Point;
using platform::Rect;
using platform::Rgb;

constexpr Rgb kBackground{1, 2, 3};
constexpr Rgb kInk{0, 0, 0};

TEST(HeadlessSurface, PixelsOffTheScreenStayBackgroundThroughDrawingAndResizing) {
  // A form far larger than the screen, reaching past its top left corner: its client area
  // shows from (100, 50) to (1380, 1074).
  HeadlessBackend backend({});
  const platform::Handle form = backend.CreateForm(
      {.caption = "", .client_bounds = {-100, -50, 32667, 32717}, .background = kBackground});
  backend.ShowForm(form, platform::kNoHandle);
  const Rect everything{0, 0, 40000, 40000};
  const platform::DrawTarget target{
      .form = form, .origin = {0, 0}, .clip = everything, .color = kInk};
  const platform::LineSegment lines[] = {
      {{0, 0}, {2000, 2000}},     // a diagonal
      {{0, 1070}, {2000, 1070}},  // along the bottom
  };
  backend.DrawLines(target, lines);

  const struct {
    Point pixel;
    Rgb color;
  } cases[] = {
      {{10, 10}, kBackground},        // above and left of the screen
      {{100, 100}, kInk},             // the diagonal, on the screen
      {{1379, 1379}, kBackground},    // the diagonal, below the screen
      {{1379, 1070}, kInk},           // the last visible pixel of the bottom line
      {{1380, 1070}, kBackground},    // the next one, right of the screen
      {{32766, 32766}, kBackground},  // the far corner
  };
  for (const auto& c : cases) {
    EXPECT_EQ(backend.PixelAt(c.pixel), c.color) << c.pixel.x << ", " << c.pixel.y;
  }
  EXPECT_THROW(backend.PixelAt({32767, 0}), std::out_of_range);

  backend.ResizeForm({1200, 1100});  // keeps what both sizes show
  EXPECT_EQ(backend.PixelAt({100, 100}), kInk);
  EXPECT_EQ(backend.PixelAt({1199, 1070}), kInk);
  backend.ResizeForm({300, 300});
  backend.ResizeForm({1200, 1100});  // what the smaller size cut off comes back as background
  EXPECT_EQ(backend.PixelAt({100, 100}), kInk);
  EXPECT_EQ(backend.PixelAt({1000, 1070}), kBackground);
}

// Moved partly off the screen and back, the form keeps the pixels that stayed on the screen;
// what went off comes back as background.
TEST(HeadlessSurface, MovingKeepsOnlyWhatStaysOnTheScreen) {
  HeadlessBackend backend({});
  const platform::Handle form = backend.CreateForm(
      {.caption = "", .client_bounds = {0, 0, 200, 100}, .background = kBackground});
  backend.ShowForm(form, platform::kNoHandle);
  const platform::LineSegment line[] = {{{0, 50}, {200, 50}}};
  backend.DrawLines({.form = form, .origin = {0, 0}, .clip = {0, 0, 200, 100}, .color = kInk},
                    line);
  backend.MoveForm({-150, 0});
  EXPECT_EQ(backend.PixelAt({149, 50}), kBackground) << "off the screen";
  EXPECT_EQ(backend.PixelAt({150, 50}), kInk);
  backend.MoveForm({0, 0});
  EXPECT_EQ(backend.PixelAt({149, 50}), kBackground) << "back on the screen";
  EXPECT_EQ(backend.PixelAt({150, 50}), kInk);
  EXPECT_EQ(backend.WindowOf(form).bounds, (Rect{0, 0, 200, 100}));
}

}  // namespace
