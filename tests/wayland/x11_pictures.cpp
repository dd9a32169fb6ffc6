/*
 * Drives one run of the program on its own X server and photographs three states of its button.
 * Each step sends input through the X session, then polls captures until one matches the expected
 * look, so no fixed delays are needed. The steps build on each other: the press needs the pointer
 * already over the button, and the release completes the click that draws the figure.
 */
#include "tests/wayland/x11_pictures.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "tests/support/picture_differences.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/button_pixels.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"

namespace wayland_tests {
namespace {

using namespace std::chrono_literals;
using test_support::Image;
using x11_tests::XSession;

constexpr auto kPatience = 30s;

// A window at left 100, top 50 turns client point (10, 20) into screen point (110, 70).
platform::Point OnScreen(const platform::Rect& window, platform::Point client) {
  return {window.left + client.x, window.top + client.y};
}

}  // namespace

X11Pictures RunX11Sequence(const x11_tests::ReferenceSequence& reference) {
  // Destroyed in reverse order: the program goes first, then the session, and the server they both
  // use last.
  x11_tests::XvfbServer server;
  XSession session(server.DisplayName());
  x11_tests::ProgramProcess program(
      x11_tests::ProgramCommand(), server.DisplayName(),
      {.arguments = {},
       .environment = {"PENTAGON_FRACTAL_BACKEND=x11", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"},
       .standard_error_closed = false});
  const x11_tests::WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
  if (window == 0 || !session.WaitForFocus(window, kPatience)) {
    throw std::runtime_error("the X11 program's window did not show: " + program.Errors());
  }
  session.Resize(window, x11_tests::kEnlargedClient);
  const auto await_button = [&](const x11_tests::ButtonPixels& look) {
    // Keeps the verdict on the latest capture, so text left after the wait means the look never
    // came, and says why.
    std::string difference;
    const Image picture = session.CaptureWhen(
        window,
        [&](const Image& image) {
          // The size is checked first, as captures may still show the window before its
          // enlargement.
          difference = image.size == x11_tests::kEnlargedClient
                           ? x11_tests::ButtonDifference(image, x11_tests::kButton, look)
                           : "not enlarged yet";
          return difference.empty();
        },
        kPatience);
    if (!difference.empty()) throw std::runtime_error("the X11 button: " + difference);
    return picture;
  };
  const platform::Rect bounds = session.ScreenBounds(window);
  X11Pictures pictures;
  session.MovePointer(OnScreen(bounds, x11_tests::kButtonCentre));
  pictures.hot = await_button(x11_tests::kDefaultHot);
  session.PressLeftButton();
  pictures.pressed = await_button(x11_tests::kPressedButton);
  session.ReleaseLeftButton();
  pictures.clicked = session.CaptureWhen(
      window,
      [&](const Image& image) {
        // The figure alone could match while the button is still drawn pressed, so both must hold
        // in the same capture.
        return Differences(image, reference.after_click, x11_tests::kButton).empty() &&
               x11_tests::ButtonDifference(image, x11_tests::kButton, x11_tests::kDefaultHot)
                   .empty();
      },
      kPatience);
  if (!Differences(pictures.clicked, reference.after_click, x11_tests::kButton).empty()) {
    throw std::runtime_error("the X11 program did not draw the figure");
  }
  session.SendDeleteWindow(window);
  program.WaitForEnd(kPatience);
  return pictures;
}

}  // namespace wayland_tests
