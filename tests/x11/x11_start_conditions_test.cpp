// The program on a real X server (Xvfb) when started in conditions a user may not think of:
// with standard error closed, carrying a layout that it must refuse, and where Xlib is broken.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"

namespace x11_tests {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

// Whether `actual` shows `expected` outside the button, which only the X11 backend paints.
bool ShowsOutsideTheButton(const Image& actual, const Image& expected) {
  if (actual.size != expected.size) return false;
  for (std::int32_t y = 0; y < actual.size.height; ++y) {
    for (std::int32_t x = 0; x < actual.size.width; ++x) {
      if (!kButton.Contains({x, y}) && actual.At({x, y}) != expected.At({x, y})) return false;
    }
  }
  return true;
}

// Without standard error the X connection must not become descriptor 2: fontconfig, told
// to read a configuration that does not exist, writes a warning there when the button's
// font opens, and the program must go on drawing and end normally.
TEST(X11StartConditions, WithStandardErrorClosedItDrawsAndEndsWithStatusZero) {
  const ReferenceSequence reference = RunReferenceSequence();
  XvfbServer server;
  XSession session(server.DisplayName());
  ProgramProcess program(ProgramCommand(), server.DisplayName(),
                         {.arguments = {},
                          .environment = {"FONTCONFIG_FILE=/nonexistent/fonts.conf"},
                          .standard_error_closed = true});
  const WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
  ASSERT_NE(window, 0U) << "the program's window did not show";
  // Keys go to the window with the focus; the program takes it once its window is mapped.
  ASSERT_TRUE(session.WaitForFocus(window, kPatience)) << "the window has not the keyboard";
  const auto shows = [&](const Image& expected) {
    const Image image = session.CaptureWhen(
        window, [&](const Image& i) { return ShowsOutsideTheButton(i, expected); }, kPatience);
    return ShowsOutsideTheButton(image, expected);
  };

  session.PressKey("Return");
  session.ReleaseKey("Return");
  EXPECT_TRUE(shows(reference.after_return)) << "Return draws the visible part";
  session.Resize(window, kEnlargedClient);  // the button shows: its font opens
  EXPECT_TRUE(shows(reference.after_enlarge));
  session.MovePointer({419 + kButtonCentre.x, 145 + kButtonCentre.y});
  session.PressLeftButton();
  session.ReleaseLeftButton();
  EXPECT_TRUE(shows(reference.after_click)) << "a click draws the whole figure";

  session.SendDeleteWindow(window);
  const std::optional<ProgramEnd> end = program.WaitForEnd(kPatience);
  ASSERT_TRUE(end.has_value()) << "still running";
  EXPECT_TRUE(end->exited) << "ended by signal " << end->status;
  EXPECT_EQ(end->status, 0);
}

TEST(X11StartConditions, ALayoutWithAButtonInAButtonIsRefusedAtLoad) {
  XvfbServer server;
  ProgramProcess program({PENTAGON_FRACTAL_NESTED_BUTTONS_COMMAND}, server.DisplayName());
  const std::optional<ProgramEnd> end = program.WaitForEnd(kPatience);
  ASSERT_TRUE(end.has_value()) << "still running";
  EXPECT_TRUE(end->exited) << "ended by signal " << end->status;
  EXPECT_EQ(end->status, 1);
  const std::string& errors = program.Errors();
  EXPECT_TRUE(
      errors.starts_with("pentagon-fractal: Error reading layout: Inner cannot be "
                         "placed in Fractal: a TButton takes no child controls at offset "))
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// Xlib is loaded when the program goes to X11: where the library it finds cannot be loaded or
// lacks a function, it ends at once with one line that says so, also when there was no
// compositor to try first.
TEST(X11StartConditions, WhereXlibIsBrokenItEndsWithAMessage) {
  const struct {
    const char* name;
    const char* library_path;
    const char* backend;  // PENTAGON_FRACTAL_BACKEND, as ProgramProcess sets it or removed
    std::string message;
  } cases[] = {
      {"not a library", PENTAGON_FRACTAL_XLIB_NOT_A_LIBRARY, "PENTAGON_FRACTAL_BACKEND=x11",
       "pentagon-fractal: cannot load libX11.so.6: "},
      {"no functions", PENTAGON_FRACTAL_XLIB_WITHOUT_FUNCTIONS, "PENTAGON_FRACTAL_BACKEND=x11",
       "pentagon-fractal: libX11.so.6 has no function XOpenDisplay\n"},
      {"no compositor either", PENTAGON_FRACTAL_XLIB_NOT_A_LIBRARY, "PENTAGON_FRACTAL_BACKEND",
       "pentagon-fractal: no Wayland compositor (WAYLAND_DISPLAY is not set and XDG_RUNTIME_DIR "
       "is not set, so nothing to connect to) and no X display (cannot load libX11.so.6: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramProcess program(
        ProgramCommand(), UnusedDisplayName(),
        {.arguments = {},
         .environment = {std::string("LD_LIBRARY_PATH=") + c.library_path, c.backend,
                         "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"}});
    const std::optional<ProgramEnd> end = program.WaitForEnd(kPatience);
    ASSERT_TRUE(end.has_value()) << "still running";
    EXPECT_TRUE(end->exited) << "ended by signal " << end->status;
    EXPECT_EQ(end->status, 1);
    const std::string& errors = program.Errors();
    EXPECT_TRUE(errors.starts_with(c.message)) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

}  // namespace
}  // namespace x11_tests
