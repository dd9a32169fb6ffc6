// Which window system the program chooses at start: Wayland where a compositor answers, X11
// where the platform setting asks for it, a clear message where neither answers; and its end
// when the compositor goes while it draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/picture_differences.h"
#include "tests/support/wayland/child_process.h"
#include "tests/support/wayland/private_directory.h"
#include "tests/support/wayland/sway_server.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"

namespace wayland_tests {
namespace {

using namespace std::chrono_literals;
using x11_tests::ProgramEnd;
using x11_tests::ProgramProcess;

constexpr auto kPatience = 30s;
constexpr const char* kAppId = "org.pentagonfractal.PentagonFractal";

std::vector<std::string> Plus(std::vector<std::string> environment,
                              const std::vector<std::string>& more) {
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

class BothWindowSystems : public testing::Test {
 protected:
  SwayServer sway_;
  x11_tests::XvfbServer xvfb_;
  x11_tests::XSession x_{xvfb_.DisplayName()};
};

TEST_F(BothWindowSystems, WaylandIsChosen) {
  ProgramProcess program(
      x11_tests::ProgramCommand(), xvfb_.DisplayName(),
      {.arguments = {},
       .environment = Plus(sway_.ClientEnvironment(), {"PENTAGON_FRACTAL_BACKEND"}),
       .standard_error_closed = false});
  const std::optional<SwayWindow> window = sway_.WaitForWindowOf(program.Pid(), kPatience);
  ASSERT_TRUE(window.has_value()) << program.Errors();
  EXPECT_EQ(window->app_id, kAppId);
  // The window has shown on sway: the program is past choosing.
  EXPECT_EQ(x_.WaitForWindowOf(program.Pid(), 0ms), 0U) << "a window on the X server too";
}

TEST_F(BothWindowSystems, X11IsChosenWhenTheSettingSaysSo) {
  ProgramProcess program(
      x11_tests::ProgramCommand(), xvfb_.DisplayName(),
      {.arguments = {},
       .environment = Plus(sway_.ClientEnvironment(), {"PENTAGON_FRACTAL_BACKEND=x11"}),
       .standard_error_closed = false});
  ASSERT_NE(x_.WaitForWindowOf(program.Pid(), kPatience), 0U) << program.Errors();
  for (const SwayWindow& window : sway_.Windows()) {
    EXPECT_NE(window.pid, program.Pid()) << "a window on sway too";
  }
}

// A runtime directory with no compositor in it, so that not even the default socket answers.
class NoWindowSystem : public testing::Test {
 protected:
  PrivateDirectory empty_{geteuid(), getegid()};
};

TEST_F(NoWindowSystem, EndsAtOnceWithAMessageNamingBoth) {
  const struct {
    const char* name;
    std::string wayland_display;  // "WAYLAND_DISPLAY=..." or "WAYLAND_DISPLAY" for none
    std::optional<std::string> display;
  } cases[] = {
      {"nothing set", "WAYLAND_DISPLAY", std::nullopt},
      {"neither answers", "WAYLAND_DISPLAY=wayland-none", x11_tests::UnusedDisplayName()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramProcess program(
        x11_tests::ProgramCommand(), c.display,
        {.arguments = {},
         .environment = {c.wayland_display, "XDG_RUNTIME_DIR=" + empty_.RuntimePath(),
                         "WAYLAND_SOCKET", "PENTAGON_FRACTAL_BACKEND"},
         .standard_error_closed = false});
    const std::optional<ProgramEnd> end = program.WaitForEnd(kPatience);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->status, 1);
    const std::string& errors = program.Errors();
    EXPECT_TRUE(errors.starts_with("pentagon-fractal: ")) << errors;
    EXPECT_NE(errors.find("Wayland compositor"), std::string::npos) << errors;
    EXPECT_NE(errors.find("X display"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
  }
}

// Forced onto Wayland, the program does not fall back to the X server that is there; a
// setting it does not know is refused. Either way it ends at once: one line, status 1.
TEST_F(NoWindowSystem, TheSettingIsObeyedOrRefused) {
  x11_tests::XvfbServer xvfb;  // where a fall-back would go, and run on
  const struct {
    std::string setting;
    std::string message;
  } cases[] = {
      {"wayland", "pentagon-fractal: no Wayland compositor: "},
      {"gtk", "pentagon-fractal: PENTAGON_FRACTAL_BACKEND is \"gtk\": it must be wayland or x11\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    ProgramProcess program(x11_tests::ProgramCommand(), xvfb.DisplayName(),
                           {.arguments = {},
                            .environment = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                            "XDG_RUNTIME_DIR=" + empty_.RuntimePath(),
                                            "PENTAGON_FRACTAL_BACKEND=" + c.setting},
                            .standard_error_closed = false});
    const std::optional<ProgramEnd> end = program.WaitForEnd(kPatience);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->status, 1);
    const std::string& errors = program.Errors();
    EXPECT_TRUE(errors.starts_with(c.message)) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
  }
}

TEST(CompositorLost, WhileDrawingEndsWithinASecondWithAMessage) {
  SwayServer sway;
  ProgramProcess program(
      x11_tests::ProgramCommand(), std::nullopt,
      {.arguments = {},
       .environment = Plus(sway.ClientEnvironment(), {"PENTAGON_FRACTAL_BACKEND"}),
       .standard_error_closed = false});
  const std::optional<SwayWindow> window = sway.WaitForWindowOf(program.Pid(), kPatience);
  ASSERT_TRUE(window.has_value()) << program.Errors();
  sway.Resize(*window, x11_tests::kEnlargedClient);
  // Return pressed again and again: once the first figure shows, the program is drawing the
  // next ones when sway goes.
  std::vector<std::string> presses{"-s", "200"};
  for (int press = 0; press < 50; ++press) presses.insert(presses.end(), {"-k", "Return"});
  const auto typing = sway.StartTyping(presses);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (CountPixels(sway.CaptureContent(window->id), platform::Rgb{0, 0, 0}) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
  }
  sway.Kill();
  const std::optional<ProgramEnd> end = program.WaitForEnd(1s);
  ASSERT_TRUE(end.has_value()) << "still running a second after the compositor died";
  EXPECT_TRUE(end->exited) << "ended by signal " << end->status;
  EXPECT_EQ(end->status, 1);
  EXPECT_TRUE(
      program.Errors().starts_with("pentagon-fractal: connection to the Wayland compositor lost"))
      << program.Errors();
}

}  // namespace
}  // namespace wayland_tests
