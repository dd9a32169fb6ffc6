// The program on a headless weston, which offers no server-side decorations: libdecor draws
// the window's frame, with its title bar above the 320 x 240 content; where libdecor cannot
// be loaded the window shows without one. weston has no input devices; its pictures come from
// weston-screenshooter.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/picture_differences.h"
#include "tests/support/wayland/weston_server.h"
#include "tests/support/x11/program_process.h"
#include "tests/x11/program_command.h"

namespace wayland_tests {
namespace {

using namespace std::chrono_literals;
using platform::Rect;
using platform::Rgb;
using test_support::Image;

constexpr auto kPatience = 30s;
constexpr Rgb kButtonFace{240, 240, 240};
// What libdecor's title bar is at least as tall as.
constexpr int kTitleBarHeight = 20;

// The 320 x 240 block of the program's background colour whose top left corner has no such
// pixel left of it or above it; none if there is no such block.
std::optional<Rect> FindContent(const Image& shot) {
  const auto face = [&](std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x < shot.size.width && y < shot.size.height &&
           shot.At({x, y}) == kButtonFace;
  };
  for (std::int32_t y = 0; y + 240 <= shot.size.height; ++y) {
    for (std::int32_t x = 0; x + 320 <= shot.size.width; ++x) {
      if (!face(x, y) || face(x - 1, y) || face(x, y - 1)) continue;
      const Rect block = Rect::FromBounds(x, y, 320, 240);
      if (CountPixels(Part(shot, block), kButtonFace) == 320 * 240 && !face(x + 320, y) &&
          !face(x, y + 240)) {
        return block;
      }
    }
  }
  return std::nullopt;
}

// The screenshot once the window's 320 x 240 content shows whole, and where it is.
std::optional<Rect> AwaitContent(const WestonServer& weston, Image& shot) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  do {
    shot = weston.Capture();
    if (const std::optional<Rect> content = FindContent(shot)) return content;
    std::this_thread::sleep_for(20ms);  // weston-screenshooter's own pace is a few ms
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// How many rows straight above `content` are one colour, other than the background, at its
// left edge's column five pixels in: a title bar's rows are.
int TitleBarRows(const Image& shot, const Rect& content) {
  const std::int32_t x = content.left + 5;
  if (content.top == 0) return 0;
  const Rgb bar = shot.At({x, content.top - 1});
  if (bar == kButtonFace) return 0;
  int rows = 0;
  for (std::int32_t y = content.top - 1; y >= 0 && shot.At({x, y}) == bar; --y) ++rows;
  return rows;
}

x11_tests::ProgramOptions OnWeston(const WestonServer& weston, std::vector<std::string> more) {
  std::vector<std::string> environment = weston.ClientEnvironment();
  environment.insert(environment.end(), more.begin(), more.end());
  return {.arguments = {}, .environment = environment, .standard_error_closed = false};
}

TEST(WestonProgram, ShowsLibdecorsTitleBarAboveItsContent) {
  WestonServer weston;
  x11_tests::ProgramProcess program(x11_tests::ProgramCommand(), std::nullopt,
                                    OnWeston(weston, {"PENTAGON_FRACTAL_BACKEND"}));
  Image shot;
  const std::optional<Rect> content = AwaitContent(weston, shot);
  ASSERT_TRUE(content.has_value()) << "no 320 x 240 window: " << program.Errors();
  EXPECT_GE(TitleBarRows(shot, *content), kTitleBarHeight);
  EXPECT_EQ(program.Errors(), "");
}

TEST(WestonProgram, StartsUndecoratedWithoutLibdecor) {
  WestonServer weston;
  x11_tests::ProgramProcess program({PENTAGON_FRACTAL_WITHOUT_LIBDECOR_COMMAND}, std::nullopt,
                                    OnWeston(weston, {"PENTAGON_FRACTAL_BACKEND"}));
  Image shot;
  const std::optional<Rect> content = AwaitContent(weston, shot);
  ASSERT_TRUE(content.has_value()) << "no 320 x 240 window: " << program.Errors();
  EXPECT_LT(TitleBarRows(shot, *content), kTitleBarHeight);
  EXPECT_FALSE(program.WaitForEnd(0ms).has_value()) << "it has ended: " << program.Errors();
}

}  // namespace
}  // namespace wayland_tests
