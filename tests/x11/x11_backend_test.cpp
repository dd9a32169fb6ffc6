// The X11 backend driven directly on Xvfb: lines reach the window as the class library's
// rasterizer plots them, clipped to the clip rectangle and to the window, in the colour asked
// for; a button shows each look the core can ask for. The window is read back through a
// connection of the test's own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/raster/button_painter.h"
#include "platform/raster/line_raster.h"
#include "platform/text/caption_font.h"
#include "platform/x11/create_x11_backend.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/button_pixels.h"

namespace x11_tests {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::Rgb;

class IgnoredEvents final : public platform::BackendEvents {
 public:
  void MouseDown(platform::Handle, Point) override {}
  void MouseUp(platform::Handle, Point) override {}
  void MouseMove(platform::Handle, Point) override {}
  void MouseLeave(platform::Handle) override {}
  void ActivationChanged(platform::Handle, bool) override {}
  void KeyDown(platform::Handle, platform::Key) override {}
  void KeyUp(platform::Handle, platform::Key) override {}
  void ButtonClicked(platform::Handle) override {}
  void Resized(platform::Handle, platform::Size) override {}
  void Moved(platform::Handle, Point) override {}
  void CloseRequested(platform::Handle) override {}
};

// A backend on an X server of its own (started with `server_options`), with the test's own
// connection to look at its windows.
struct BackendOnXvfb {
  explicit BackendOnXvfb(std::span<const platform::EmbeddedResource> resources = {},
                         const std::vector<std::string>& server_options = {})
      : server(server_options), session(server.DisplayName()) {
    if (setenv("DISPLAY", server.DisplayName().c_str(), 1) != 0) {
      throw std::runtime_error("cannot set DISPLAY");
    }
    backend = platform::CreateX11Backend(resources);
  }

  XvfbServer server;
  XSession session;
  std::unique_ptr<platform::Backend> backend;
};

// What the window should show: the lines' pixels inside the clip and the window.
Image Expected(const std::vector<platform::LineSegment>& lines, platform::Size window_size,
               Point origin, const Rect& clip, Rgb background, Rgb color) {
  Image image{.size = window_size,
              .pixels = std::vector<Rgb>(window_size.width * window_size.height, background)};
  const Rect window{0, 0, window_size.width, window_size.height};
  for (const platform::LineSegment& line : lines) {
    std::vector<Point> pixels;
    platform::RasterizeLine(line.from, line.to, pixels);
    for (const Point p : pixels) {
      const Point client{origin.x + p.x, origin.y + p.y};
      if (clip.Contains(p) && window.Contains(client)) {
        image.pixels[client.y * window_size.width + client.x] = color;
      }
    }
  }
  return image;
}

// The lines go to the backend one per call, all in one call, and in runs of a few, so that
// some runs lie wholly outside the clip, some wholly inside, and some reach across its edges
// in different directions: the window shows the same pixels each way.
TEST(X11Backend, DrawsTheRasterizedPixelsClippedToTheClipAndTheWindow) {
  constexpr Rgb kBackground{240, 240, 240};
  constexpr Rgb kColor{200, 30, 100};
  constexpr platform::Size kWindow{120, 90};
  constexpr Point kOrigin{8, 8};
  const std::vector<platform::LineSegment> lines = {
      {{-20, 10}, {200, 10}},   // across the whole width
      {{30, -30}, {30, 200}},   // across the whole height
      {{-10, -10}, {130, 95}},  // a diagonal through both corners
      {{40, 40}, {90, 61}},     // well inside
      {{50, 50}, {50, 50}},     // no length: nothing
      {{-30, 20}, {-10, 60}},   // left of both clips
      // Across one edge of the first clip only: top, left, right, bottom.
      {{20, -5}, {25, 20}},
      {{-5, 30}, {20, 25}},
      {{60, 20}, {80, 25}},
      {{20, 40}, {25, 60}},
      // Short lines at the first clip's edges, half in and half out, or in with an end point
      // on the edge: left, right, right, bottom, bottom, top.
      {{4, 10}, {6, 11}},
      {{68, 20}, {70, 21}},
      {{69, 30}, {71, 29}},
      {{30, 50}, {31, 52}},
      {{40, 51}, {41, 52}},
      {{6, 2}, {7, 4}},
      // Short lines across the window's right and bottom edges, outside the first clip.
      {{111, 60}, {113, 61}},
      {{50, 81}, {51, 83}},
      // Short lines from just outside an edge inwards, at the first clip and at the third:
      // right, bottom, left, top.
      {{70, 25}, {66, 26}},
      {{45, 52}, {46, 48}},
      {{4, 15}, {8, 16}},
      {{12, 2}, {13, 6}},
      {{64, 20}, {60, 21}},
      {{30, 40}, {31, 36}},
      {{-1, 10}, {3, 11}},
      {{20, -1}, {21, 3}},
  };
  // The lengths of the runs the lines are drawn in, in order: one line each, each sent to the
  // server on its own; all at once; and runs of 3, 2, 1 and 4 lines over and over.
  std::vector<std::vector<std::size_t>> splits = {
      std::vector<std::size_t>(lines.size(), 1), {lines.size()}, {}};
  constexpr std::size_t kCycle[] = {3, 2, 1, 4};
  for (std::size_t drawn = 0, i = 0; drawn < lines.size(); ++i) {
    const std::size_t length = std::min(kCycle[i % 4], lines.size() - drawn);
    splits.back().push_back(length);
    drawn += length;
  }
  // Relative to the origin: one inside the window, one beyond its right and bottom edges, and
  // one whose mask rows have no padding (64 pixels wide).
  const std::vector<Rect> clips = {{5, 3, 70, 52}, {-4, 2, 150, 100}, {0, 0, 64, 40}};

  BackendOnXvfb x11;
  platform::Backend& backend = *x11.backend;
  XSession& session = x11.session;
  IgnoredEvents events;
  for (std::size_t i = 0; i < clips.size() * splits.size(); ++i) {
    const Rect& clip = clips[i % clips.size()];
    const std::vector<std::size_t>& split = splits[i / clips.size()];
    SCOPED_TRACE(i);
    const platform::Handle form = backend.CreateForm(
        {.caption = "Lines",
         .client_bounds = Rect::FromBounds(10, 10 + 100 * static_cast<std::int32_t>(i),
                                           kWindow.width, kWindow.height),
         .background = kBackground});
    backend.ShowForm(form, platform::kNoHandle);
    ASSERT_EQ(session.WaitForWindowOf(getpid(), 10s), form);
    backend.ProcessMessages(events);
    ASSERT_EQ(std::accumulate(split.begin(), split.end(), std::size_t{0}), lines.size());
    std::span<const platform::LineSegment> rest(lines);
    for (const std::size_t length : split) {
      backend.DrawLines({form, kOrigin, clip, kColor}, rest.first(length));
      rest = rest.subspan(length);
      if (&split == &splits.front()) backend.ProcessMessages(events);
    }
    backend.ProcessMessages(events);  // sends what was drawn

    const Image expected = Expected(lines, kWindow, kOrigin, clip, kBackground, kColor);
    ASSERT_GT(std::count(expected.pixels.begin(), expected.pixels.end(), kColor), 100);
    const Image actual = session.CaptureWhen(
        form, [&](const Image& image) { return image.pixels == expected.pixels; }, 10s);
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    EXPECT_EQ(std::inner_product(actual.pixels.begin(), actual.pixels.end(),
                                 expected.pixels.begin(), 0, std::plus<>(), std::not_equal_to<>()),
              0)
        << "pixels differ";
    backend.DestroyWindow(form);
  }
}

// The program draws the same figure again and again: a batch with the same pixels as the one
// before shows them as that one did, in whatever colour it asks for, clipped by the form's
// button; so do batches that differ from the one before, and the batches that repeat those.
// On a server without RENDER as on one with it. The window is cleared between the batches (unmapped
// and mapped again), so that each batch shows its own pixels.
TEST(X11Backend, DrawsABatchLikeTheOneBeforeWithItsOwnPixels) {
  constexpr Rgb kBackground{240, 240, 240};
  constexpr Rgb kFirstColor{200, 30, 100};
  constexpr Rgb kSecondColor{20, 140, 60};
  constexpr platform::Size kWindow{160, 110};
  constexpr Point kOrigin{6, 4};
  constexpr Rect kClip{0, 0, 140, 100};
  constexpr Rect kButton = Rect::FromBounds(60, 40, 50, 24);
  const std::vector<platform::LineSegment> figure = {
      {{0, 0}, {150, 100}}, {{150, 0}, {0, 100}}, {{10, 50}, {140, 48}}, {{70, 0}, {72, 100}}};
  const std::vector<platform::LineSegment> other = {{{0, 10}, {150, 90}}, {{20, 0}, {90, 100}}};
  const struct {
    const std::vector<platform::LineSegment>& lines;
    Rgb color;
  } batches[] = {{figure, kFirstColor}, {figure, kFirstColor}, {figure, kSecondColor},
                 {other, kSecondColor}, {other, kSecondColor}, {figure, kFirstColor},
                 {figure, kFirstColor}};
  const struct {
    const char* name;
    std::vector<std::string> server_options;
  } servers[] = {{"with RENDER", {}}, {"without RENDER", {"-extension", "RENDER"}}};
  for (const auto& server : servers) {
    SCOPED_TRACE(server.name);
    BackendOnXvfb x11({}, server.server_options);
    platform::Backend& backend = *x11.backend;
    XSession& session = x11.session;
    IgnoredEvents events;
    const platform::Handle form = backend.CreateForm(
        {.caption = "Again",
         .client_bounds = Rect::FromBounds(10, 10, kWindow.width, kWindow.height),
         .background = kBackground});
    backend.CreateButton({.form = form, .caption = "", .bounds = kButton});
    backend.ShowForm(form, platform::kNoHandle);
    ASSERT_EQ(session.WaitForWindowOf(getpid(), 10s), form);
    for (std::size_t i = 0; i < std::size(batches); ++i) {
      SCOPED_TRACE(i);
      session.Unmap(form);
      session.Map(form);
      backend.ProcessMessages(events);
      backend.DrawLines({form, kOrigin, kClip, batches[i].color}, batches[i].lines);
      backend.ProcessMessages(events);  // sends what was drawn

      const Image expected =
          Expected(batches[i].lines, kWindow, kOrigin, kClip, kBackground, batches[i].color);
      const auto differences = [&](const Image& image) {
        int count = 0;
        for (std::int32_t y = 0; y < kWindow.height; ++y) {
          for (std::int32_t x = 0; x < kWindow.width; ++x) {
            const Rgb shown = image.At({x, y});
            if (kButton.Contains({x, y})) {
              count += shown == batches[i].color;  // the button is painted, never drawn on
            } else {
              count += shown != expected.At({x, y});
            }
          }
        }
        return count;
      };
      ASSERT_GT(std::count(expected.pixels.begin(), expected.pixels.end(), batches[i].color), 200);
      const Image actual = session.CaptureWhen(
          form, [&](const Image& image) { return differences(image) == 0; }, 10s);
      EXPECT_EQ(differences(actual), 0) << "pixels differ";
    }
    backend.DestroyWindow(form);
  }
}

// The icon's mask and the lines' mask are bitmaps, which Xlib would hand to the cursor
// library, loading it and libXrender and asking the server about RENDER, before the window
// even shows. The backend makes and fills its bitmaps so that neither library is loaded.
TEST(X11Backend, LoadsNoCursorLibraryForItsBitmaps) {
  std::vector<std::byte> icon;  // a 48 x 48 icon, half of it transparent, as the build writes it
  const auto add = [&icon](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) icon.push_back(std::byte(value >> shift & 0xFF));
  };
  add(48);
  add(48);
  for (int pixel = 0; pixel < 48 * 48; ++pixel) add(pixel % 2 == 0 ? 0xFF0000FF : 0x00000000);
  const platform::EmbeddedResource resources[] = {{"MAINICON", icon}};
  BackendOnXvfb x11(resources);
  platform::Backend& backend = *x11.backend;
  IgnoredEvents events;
  ASSERT_TRUE(backend.LoadApplicationIcon("MAINICON"));
  const platform::Handle form = backend.CreateForm(
      {.caption = "Bitmaps", .client_bounds = Rect::FromBounds(10, 10, 60, 40), .background = {}});
  backend.ShowForm(form, platform::kNoHandle);
  ASSERT_EQ(x11.session.WaitForWindowOf(getpid(), 10s), form);
  const platform::LineSegment line{{1, 1}, {50, 30}};
  backend.DrawLines({form, {0, 0}, {0, 0, 60, 40}, {0, 0, 0}}, {&line, 1});
  backend.ProcessMessages(events);
  ASSERT_FALSE(x11.session.ItemsProperty(form, "WM_HINTS").empty());
  EXPECT_EQ(dlopen("libXcursor.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(dlopen("libXrender.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
  backend.DestroyWindow(form);
}

// The values of an icon file of images of these sizes, in this order; the pixels' top bits set
// and clear.
std::vector<std::uint32_t> IconValues(const std::vector<platform::Size>& sizes) {
  std::vector<std::uint32_t> values;
  for (const platform::Size size : sizes) {
    const auto width = static_cast<std::uint32_t>(size.width);
    const auto height = static_cast<std::uint32_t>(size.height);
    values.insert(values.end(), {width, height});
    for (std::uint32_t pixel = 0; pixel < width * height; ++pixel) {
      values.push_back(pixel % 3 == 0 ? 0x00000000 : 0xFF102030 + pixel * width);
    }
  }
  return values;
}

std::vector<std::byte> IconFile(const std::vector<std::uint32_t>& values) {
  std::vector<std::byte> icon;
  for (const std::uint32_t value : values) {
    for (int shift = 0; shift < 32; shift += 8) icon.push_back(std::byte(value >> shift & 0xFF));
  }
  return icon;
}

// Whether `items`, a property's 32-bit items as Xlib hands them over (longs, sign-extended),
// are `values`.
bool ItemsAre(const std::vector<unsigned long>& items, const std::vector<std::uint32_t>& values) {
  return std::equal(items.begin(), items.end(), values.begin(), values.end(),
                    [](unsigned long item, std::uint32_t value) {
                      return static_cast<std::uint32_t>(item) == value;
                    });
}

// A window manager takes the icon when the window asks to be mapped and shows it from then
// on: by that request the window carries the icon's images, value for value as the icon file
// holds them, and its hints name the pixmap and its mask; neither changes after it. An icon
// of more than 256 KiB does not fit in one plain request.
TEST(X11Backend, SetsTheIconBeforeTheWindowAsksToBeMapped) {
  const struct {
    const char* name;
    std::vector<platform::Size> sizes;
  } cases[] = {{"48 and 16 pixels a side", {{48, 48}, {16, 16}}},
               {"also 300 pixels a side", {{48, 48}, {300, 300}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> values = IconValues(c.sizes);
    const std::vector<std::byte> icon = IconFile(values);
    const platform::EmbeddedResource resources[] = {{"MAINICON", icon}};
    BackendOnXvfb x11(resources);
    XSession& session = x11.session;
    session.RedirectMapRequests();
    ASSERT_TRUE(x11.backend->LoadApplicationIcon("MAINICON"));
    const platform::Handle form = x11.backend->CreateForm(
        {.caption = "Icon", .client_bounds = Rect::FromBounds(10, 10, 60, 40), .background = {}});
    // The window is watched from the moment it exists on the server, which is once the
    // backend has sent what it queued.
    IgnoredEvents events;
    x11.backend->ProcessMessages(events);
    ASSERT_TRUE(session.WaitForCreation(form, 10s));
    session.WatchProperties(form);
    x11.backend->ShowForm(form, platform::kNoHandle);
    ASSERT_EQ(session.WaitForMapRequest(10s), form);

    EXPECT_TRUE(ItemsAre(session.ItemsProperty(form, "_NET_WM_ICON"), values))
        << "_NET_WM_ICON differs from the icon file";
    const std::vector<unsigned long> hints = session.ItemsProperty(form, "WM_HINTS");
    constexpr unsigned long kIconHints = 1 << 2 | 1 << 5;  // IconPixmapHint, IconMaskHint
    ASSERT_EQ(hints.size(), 9U);                           // ICCCM 4.1.2.4
    EXPECT_EQ(hints[0] & kIconHints, kIconHints);
    EXPECT_EQ(session.GeometryOf(hints[3]).size, (platform::Size{48, 48}));
    EXPECT_EQ(session.GeometryOf(hints[7]).depth, 1);

    // Its connection closed, the backend's requests have all been handled.
    x11.backend.reset();
    const std::vector<std::string> later = session.ChangedProperties(form);
    for (const char* property : {"_NET_WM_ICON", "WM_HINTS"}) {
      EXPECT_EQ(std::count(later.begin(), later.end(), property), 0)
          << property << " changes after the window asks to be mapped";
    }
  }
}

// A server started with -maxbigreqsize 1 takes requests of 2^20 - 1 units of 4 bytes at most,
// so _NET_WM_ICON values of 2^20 - 8 units (the request's own fields and its extended length
// take 7): an icon that needs more goes without its largest images, or without any if none
// fits alone, and the window shows either way. A request the server refused would end the
// test's process with the X error.
TEST(X11Backend, LeavesOutTheIconImagesTheServerCannotTake) {
  constexpr std::uint32_t kMostValues = (1 << 20) - 1 - 7;
  constexpr platform::Size kLarge{1024, 1023};  // 2 + 1047552 values
  constexpr std::uint32_t kRest = kMostValues - (2 + 1024 * 1023) - 2;
  static_assert(kRest == 22 * 46);
  const struct {
    const char* name;
    std::vector<platform::Size> sizes;
    std::vector<platform::Size> kept;
    platform::Size hints_image;  // none: no pixmap in WM_HINTS
  } cases[] = {
      {"16, 48 and 1024 pixels a side",
       {{16, 16}, {48, 48}, {1024, 1024}},
       {{16, 16}, {48, 48}},
       {48, 48}},
      {"1024 and 32 pixels a side", {{1024, 1024}, {32, 32}}, {{32, 32}}, {32, 32}},
      {"only 1024 pixels a side", {{1024, 1024}}, {}, {}},
      {"as much as fits", {kLarge, {22, 46}}, {kLarge, {22, 46}}, {}},
      {"one value more", {kLarge, {1, kRest + 1}}, {{1, kRest + 1}}, {}},
  };
  BackendOnXvfb x11({}, {"-maxbigreqsize", "1"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::byte> icon = IconFile(IconValues(c.sizes));
    const platform::EmbeddedResource resources[] = {{"MAINICON", icon}};
    x11.backend = platform::CreateX11Backend(resources);
    ASSERT_TRUE(x11.backend->LoadApplicationIcon("MAINICON"));
    const platform::Handle form = x11.backend->CreateForm(
        {.caption = "Icon", .client_bounds = Rect::FromBounds(10, 10, 60, 40), .background = {}});
    x11.backend->ShowForm(form, platform::kNoHandle);
    IgnoredEvents events;
    x11.backend->ProcessMessages(events);
    ASSERT_EQ(x11.session.WaitForWindowOf(getpid(), 10s), form) << "the window does not show";
    const std::vector<unsigned long> items = x11.session.ItemsProperty(form, "_NET_WM_ICON");
    if (c.kept.empty()) {
      EXPECT_TRUE(items.empty()) << "an icon that no image of fits is left out";
    } else {
      EXPECT_TRUE(ItemsAre(items, IconValues(c.kept))) << "_NET_WM_ICON holds other images";
    }
    const std::vector<unsigned long> hints = x11.session.ItemsProperty(form, "WM_HINTS");
    ASSERT_EQ(hints.size(), 9U);
    constexpr unsigned long kIconPixmapHint = 1 << 2;
    EXPECT_EQ((hints[0] & kIconPixmapHint) != 0, c.hints_image != platform::Size{});
    if (c.hints_image != platform::Size{}) {
      EXPECT_EQ(x11.session.GeometryOf(hints[3]).size, c.hints_image);
    }
    x11.backend->DestroyWindow(form);
    x11.backend.reset();
  }
}

// The wait wakes for the loop's other descriptors as for the X server, and for its timeout;
// with nothing ready and no timeout reached it stays asleep. Each case has a timeout, so that
// a wait that ignores its sources shows as a slow one rather than a hang.
TEST(X11Backend, WaitMessageWakesForOtherDescriptorsAndTheTimeout) {
  int quiet[2];
  int ready[2];
  ASSERT_EQ(pipe(quiet), 0);
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(write(ready[1], "x", 1), 1);
  const struct {
    const char* name;
    std::vector<platform::WaitSource> sources;
    std::chrono::milliseconds timeout;
    bool wakes_early;
  } cases[] = {
      {"a readable descriptor", {{quiet[0], true, false}, {ready[0], true, false}}, 5s, true},
      {"a writable descriptor", {{quiet[0], true, false}, {quiet[1], false, true}}, 5s, true},
      {"nothing ready", {{quiet[0], true, false}, {ready[1], false, false}}, 300ms, false},
      {"no descriptors", {}, 300ms, false},
  };
  BackendOnXvfb x11;
  IgnoredEvents events;
  x11.backend->ProcessMessages(events);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    x11.backend->WaitMessage({.sources = c.sources, .timeout = c.timeout});
    const auto waited = std::chrono::steady_clock::now() - start;
    if (c.wakes_early) {
      EXPECT_LT(waited, 2s);
    } else {
      EXPECT_GE(waited, c.timeout);
      EXPECT_LT(waited, 5s);
    }
  }
  for (const int end : {quiet[0], quiet[1], ready[0], ready[1]}) close(end);
}

// Each look as the table has it, also with a caption wider than the button, and pixel for
// pixel the image the button painter paints.
TEST(X11Backend, PaintsEachLookOfTheButton) {
  constexpr Rect kButton = Rect::FromBounds(20, 15, 107, 32);
  constexpr Rect kWideButton = Rect::FromBounds(20, 60, 107, 32);

  BackendOnXvfb x11;
  platform::Backend& backend = *x11.backend;
  XSession& session = x11.session;
  IgnoredEvents events;
  const platform::Handle form =
      backend.CreateForm({.caption = "Button",
                          .client_bounds = Rect::FromBounds(10, 10, 150, 110),
                          .background = {240, 240, 240}});
  const struct {
    const char* caption;
    Rect bounds;
    platform::Handle handle;
  } buttons[] = {
      {kCaption, kButton,
       backend.CreateButton({.form = form, .caption = kCaption, .bounds = kButton})},
      {kWideCaption, kWideButton,
       backend.CreateButton({.form = form, .caption = kWideCaption, .bounds = kWideButton})},
  };
  backend.ShowForm(form, buttons[0].handle);
  ASSERT_EQ(session.WaitForWindowOf(getpid(), 10s), form);
  platform::text::CaptionFont font;
  for (const LookCase& c : kLookCases) {
    SCOPED_TRACE(c.name);
    const auto& button = buttons[c.caption == kCaption ? 0 : 1];
    const Rect& bounds = button.bounds;
    backend.SetButtonLook(button.handle, c.look);
    std::string difference;
    const Image picture = session.CaptureWhen(
        form,
        [&](const Image& image) {
          backend.ProcessMessages(events);  // paints (the first time, on the exposure)
          difference = ButtonDifference(image, bounds, c.pixels, c.caption);
          return difference.empty();
        },
        10s);
    EXPECT_EQ(difference, "");
    // The caption: black ink, centred, of a 12-pixel font.
    const Ink ink = CaptionInk(picture, bounds, c.pixels.face);
    ASSERT_GT(ink.pixels, 30) << "no caption";
    EXPECT_NEAR(ink.box.left + ink.box.right, bounds.Width(), 4) << "centred across";
    EXPECT_NEAR(ink.box.top + ink.box.bottom, bounds.Height(), 6) << "centred down";
    EXPECT_GE(ink.box.Height(), 7);
    EXPECT_LE(ink.box.Height(), 14);
    const platform::text::CaptionPixels* caption = font.Get(c.caption);
    ASSERT_NE(caption, nullptr) << "no font";
    platform::PixelImage painted({kButton.Width(), kButton.Height()}, {});
    platform::PaintButton(painted.View(), caption, c.look);
    int differing = 0;
    for (std::int32_t y = 0; y < bounds.Height(); ++y) {
      for (std::int32_t x = 0; x < bounds.Width(); ++x) {
        const Rgb shown = picture.At({bounds.left + x, bounds.top + y});
        if (shown != platform::RgbOf(painted.At({x, y}))) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels that differ from the painter's image";
  }
  backend.DestroyWindow(form);
}

// On a screen of 16 bits a pixel (red 5, green 6, blue 5 bits), the button's image is
// converted before it goes to the server: each of its channels is the painter's, scaled to the
// channel's bits and rounded to the nearest.
TEST(X11Backend, PaintsTheButtonOnAScreenOfSixteenBitsAPixel) {
  constexpr Rect kButton = Rect::FromBounds(20, 15, 107, 32);
  constexpr platform::ButtonLook kLook{.focused = true, .window_active = true};
  BackendOnXvfb x11({}, {"-screen", "0", "1280x1024x16"});
  platform::Backend& backend = *x11.backend;
  IgnoredEvents events;
  const platform::Handle form =
      backend.CreateForm({.caption = "Button",
                          .client_bounds = Rect::FromBounds(10, 10, 150, 60),
                          .background = {240, 240, 240}});
  const platform::Handle button =
      backend.CreateButton({.form = form, .caption = kCaption, .bounds = kButton});
  backend.ShowForm(form, button);
  backend.SetButtonLook(button, kLook);
  ASSERT_EQ(x11.session.WaitForWindowOf(getpid(), 10s), form);
  const std::optional<platform::text::CaptionPixels> caption =
      platform::text::RenderCaption(kCaption);
  ASSERT_TRUE(caption.has_value()) << "no font";
  platform::PixelImage painted({kButton.Width(), kButton.Height()}, {});
  platform::PaintButton(painted.View(), &*caption, kLook);
  const auto scale = [](std::uint8_t value, unsigned top) {
    return static_cast<std::uint8_t>((value * top + 127) / 255);
  };
  int differing = 0;
  std::string first;
  x11.session.CaptureWhen(
      form,
      [&](const Image& image) {
        backend.ProcessMessages(events);  // paints on the exposure
        differing = 0;
        for (std::int32_t y = 0; y < kButton.Height(); ++y) {
          for (std::int32_t x = 0; x < kButton.Width(); ++x) {
            const Rgb want = platform::RgbOf(painted.At({x, y}));
            const Rgb expected{scale(want.red, 31), scale(want.green, 63), scale(want.blue, 31)};
            const Rgb shown = image.At({kButton.left + x, kButton.top + y});
            if (shown == expected) continue;
            if (differing++ == 0) {
              first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
          }
        }
        return differing == 0;
      },
      10s);
  EXPECT_EQ(differing, 0) << "pixels differ, first at " << first;
  backend.DestroyWindow(form);
}

}  // namespace
}  // namespace x11_tests
