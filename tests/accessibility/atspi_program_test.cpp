// The program as assistive technology meets it on Linux: on Xvfb, with a private session bus
// and at-spi-bus-launcher, read through pyatspi as a screen reader does, and heard by Orca.
//
// Each test starts its own X server, session and program.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/accessibility/private_session.h"
#include "tests/support/wayland/sway_server.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"
#include "tests/x11/program_exit.h"

namespace accessibility_tests {
namespace {

using namespace std::chrono_literals;
using platform::Rect;
using x11_tests::Image;
using x11_tests::WindowId;

constexpr auto kPatience = 30s;
constexpr const char* kName = "pentagon-fractal";

// What Return draws at the window's first size, on the headless backend.
const Image& AfterReturn() {
  static const Image picture = x11_tests::RunReferenceSequence().after_return;
  return picture;
}

// What of the D-Bus libraries the program has mapped.
std::string DbusLibrariesOf(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string found;
  for (std::string line; std::getline(maps, line);) {
    if (line.find("libsystemd") != std::string::npos || line.find("libdbus") != std::string::npos) {
      found = line.substr(line.rfind(' ') + 1);
    }
  }
  return found;
}

std::string Extents(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.Width()) +
         "," + std::to_string(r.Height());
}

// How the program meets the session's accessibility: off, on from the start, or off but with
// the accessibility bus named to the program in AT_SPI_BUS_ADDRESS.
enum class Start { kOff, kOn, kBusNamed };

// The program on an X server of its own, in a session of its own.
class AccessibleProgram {
 public:
  explicit AccessibleProgram(PrivateSession::Bus bus, Start start = Start::kOff)
      : session(bus, server.DisplayName()), x(server.DisplayName()) {
    if (start == Start::kOn) session.SetStatus("IsEnabled", true);
    std::vector<std::string> environment = session.Environment();
    if (start == Start::kBusNamed) {
      environment.push_back("AT_SPI_BUS_ADDRESS=" + session.AccessibilityBusAddress());
    }
    program = std::make_unique<x11_tests::ProgramProcess>(
        x11_tests::ProgramCommand(), server.DisplayName(),
        x11_tests::ProgramOptions{.arguments = {}, .environment = environment});
    window = x.WaitForWindowOf(program->Pid(), kPatience);
  }

  // Return draws the part of the figure in view; once it shows, the program's event loop has
  // run past its start.
  bool DrawWithReturn() {
    const Image& expected = AfterReturn();
    x.PressKey("Return");
    x.ReleaseKey("Return");
    return x.CaptureWhen(
                window, [&](const Image& image) { return image.pixels == expected.pixels; },
                kPatience)
               .pixels == expected.pixels;
  }

  x11_tests::XvfbServer server;
  PrivateSession session;
  x11_tests::XSession x;
  std::unique_ptr<x11_tests::ProgramProcess> program;
  WindowId window = 0;
};

// Without a session bus there is nobody to ask for accessibility: no D-Bus library is loaded.
TEST(AtspiProgram, LoadsNoDbusLibraryWithoutASessionBus) {
  AccessibleProgram run(PrivateSession::Bus::kNone);
  ASSERT_NE(run.window, 0U);
  ASSERT_TRUE(run.x.WaitForFocus(run.window, kPatience));
  ASSERT_TRUE(run.DrawWithReturn());
  EXPECT_EQ(DbusLibrariesOf(run.program->Pid()), "");
}

// Off at the start, the program only watches; a screen reader turning accessibility on brings
// it onto the accessibility bus within a second or two, telling of the window and the focus
// as they are, and turning it off takes it away. Losing the buses loses nothing else.
TEST(AtspiProgram, AppearsWhenTurnedOnAndLeavesWhenTurnedOff) {
  AccessibleProgram run(PrivateSession::Bus::kSessionBus);
  ASSERT_NE(run.window, 0U);
  ASSERT_TRUE(run.x.WaitForFocus(run.window, kPatience));
  ASSERT_TRUE(run.DrawWithReturn());
  EXPECT_NE(DbusLibrariesOf(run.program->Pid()), "") << "it watches the session bus";
  // Nothing can be awaited for an absence: the program has had its first round of messages,
  // and a little more.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(run.session.Client({"absent", kName, std::to_string(run.program->Pid())}).status, 0)
      << "on the accessibility bus while accessibility is off";

  // Turned on by a client already listening: the program registers and tells of the active
  // window and the focused button as a screen reader needs them, within 2 s.
  const CommandResult announced = run.session.Client({"announced", kName, "2"});
  EXPECT_EQ(announced.output,
            "window:activate 0 Form1\n"
            "object:state-changed:active 1 Form1\n"
            "object:state-changed:focused 1 Fractal\n"
            "focus: 0 Fractal\n");
  const CommandResult appeared = run.session.Client({"appears", kName, "2"});
  EXPECT_EQ(appeared.status, 0) << "not there 2 s after accessibility was turned on";
  run.session.SetStatus("IsEnabled", false);
  const CommandResult left = run.session.Client({"leaves", kName, "2"});
  EXPECT_EQ(left.status, 0) << "still there 2 s after accessibility was turned off";
  // A screen reader's own switch (the launcher turns IsEnabled on with it).
  run.session.SetStatus("ScreenReaderEnabled", true);
  EXPECT_EQ(run.session.Client({"appears", kName, "2"}).status, 0) << "ScreenReaderEnabled";

  // Both buses go: the accessibility ends, the program goes on.
  run.session.StopBuses();
  EXPECT_TRUE(run.x.Ping(run.window, kPatience)) << "the program answers no more";
  run.x.SendDeleteWindow(run.window);
  EXPECT_TRUE(x11_tests::ExitsCleanly(*run.program, kPatience));
}

// Named the accessibility bus, the program is there from the start, though the session's
// status says off.
TEST(AtspiProgram, PublishesOnTheBusItIsNamedWhateverTheStatus) {
  AccessibleProgram run(PrivateSession::Bus::kSessionBus, Start::kBusNamed);
  ASSERT_NE(run.window, 0U);
  EXPECT_EQ(run.session.Client({"appears", kName, "10"}).status, 0)
      << "not there with accessibility off";
}

// On from the start: the window, its button and the paint box with their roles, states and
// places on the screen, and the button's action, which draws what Return draws.
TEST(AtspiProgram, ShowsTheWindowAndItsButtonAndClicksIt) {
  AccessibleProgram run(PrivateSession::Bus::kSessionBus, Start::kOn);
  ASSERT_NE(run.window, 0U);
  ASSERT_TRUE(run.x.WaitForFocus(run.window, kPatience));
  ASSERT_EQ(run.session.Client({"appears", kName, "10"}).status, 0);
  const Rect client = run.x.ScreenBounds(run.window);
  const auto on_screen = [&client](const Rect& r) {
    return Rect::FromBounds(client.left + r.left, client.top + r.top, r.Width(), r.Height());
  };
  const std::string expected =
      "toolkit pentagon-fractal 1.0.0\n"
      "node application|pentagon-fractal|\n"
      "  node frame|Form1|active,enabled,sensitive,showing,visible|" +
      Extents(client) +
      "\n"
      // Below the window's first size: visible, but not showing.
      "    node push button|Fractal|enabled,focusable,focused,sensitive,visible|" +
      Extents(on_screen(x11_tests::kButton)) +
      "\n"
      "    actions click\n"
      "    node canvas||enabled,sensitive,showing,visible|" +
      Extents(on_screen(Rect::FromBounds(8, 8, 585, 497))) +
      "\n"
      "button in the window " +
      Extents(x11_tests::kButton) +
      "\n"
      "at the window's centre canvas, inside the frame True\n"
      "at the button's centre None, inside the frame False\n"
      "frame layer window\n"
      "child 0 push button at 240,520 in the frame, 107x32, layer widget\n"
      "child 1 canvas at 8,8 in the frame, 585x497, layer widget\n";
  EXPECT_EQ(run.session.Client({"tree", kName}).output, expected);

  const CommandResult click = run.session.Client({"click", kName});
  EXPECT_EQ(click.output, "done True\n");
  const Image& after_return = AfterReturn();
  const Image shown = run.x.CaptureWhen(
      run.window, [&](const Image& image) { return image.pixels == after_return.pixels; },
      kPatience);
  EXPECT_TRUE(shown.pixels == after_return.pixels) << "the click draws what Return draws";
  run.x.SendDeleteWindow(run.window);
  EXPECT_TRUE(x11_tests::ExitsCleanly(*run.program, kPatience)) << "closing it leaves the bus";
}

// Enlarged, the window tells a screen reader listening of its new bounds, then of the button
// that has come into view.
TEST(AtspiProgram, TellsOfTheWindowsNewSizeAndWhatComesIntoView) {
  AccessibleProgram run(PrivateSession::Bus::kSessionBus, Start::kOn);
  ASSERT_NE(run.window, 0U);
  ASSERT_EQ(run.session.Client({"appears", kName, "10"}).status, 0);
  const std::string ready = run.session.Folder() + "/listening";
  CommandResult changes;
  std::jthread listener([&] {
    changes = run.session.Client({"changes", kName, ready, "2", "10"});
  });
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  run.x.Resize(run.window, {400, 600});
  listener.join();
  EXPECT_EQ(changes.output,
            "object:bounds-changed 0 Form1\n"
            "object:state-changed:showing 1 Fractal\n");
}

// Orca, started after the program, turns accessibility on, and speaks the window and the
// focused button that it hears of when the program registers.
TEST(AtspiProgram, OrcaAnnouncesTheWindowAndTheButton) {
  AccessibleProgram run(PrivateSession::Bus::kSessionBus);
  ASSERT_NE(run.window, 0U);
  ASSERT_TRUE(run.x.WaitForFocus(run.window, kPatience));
  const std::string log = run.session.Folder() + "/orca.log";
  std::vector<std::string> environment = run.session.Environment();
  // No speech server: Orca logs what it would say all the same.
  environment.push_back("SPEECHD_CMD=/bin/false");
  x11_tests::ProgramProcess orca(
      {PENTAGON_PYTHON3, PENTAGON_ORCA_LINE_BUFFERED, "--debug", "--debug-file=" + log},
      run.server.DisplayName(),
      x11_tests::ProgramOptions{.arguments = {}, .environment = environment});
  std::vector<std::string> spoken;
  const auto heard = [&] {
    spoken.clear();
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
      if (line.find("SPEECH OUTPUT: '") != std::string::npos) spoken.push_back(line);
    }
    const auto said = [&](const std::string& text) {
      return std::any_of(spoken.begin(), spoken.end(), [&](const std::string& line) {
        return line.find("SPEECH OUTPUT: '" + text) != std::string::npos;
      });
    };
    return said("Form1") && said("Fractal push button");
  };
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!heard() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  std::string lines;
  for (const std::string& line : spoken) lines += line + "\n";
  EXPECT_TRUE(heard()) << "Orca said:\n" << lines << run.program->Errors();
}

// On Wayland, where a client never learns where its window is, the places are in the window's
// own coordinates, as GTK and Qt give them there; the rest is as on X11.
TEST(AtspiOnWayland, ShowsTheWindowAndItsButtonInTheWindowsCoordinates) {
  wayland_tests::SwayServer sway;
  PrivateSession session(PrivateSession::Bus::kSessionBus, "");
  session.SetStatus("IsEnabled", true);
  std::vector<std::string> environment;
  for (const std::string& variable : session.Environment()) {
    if (!variable.starts_with("XDG_RUNTIME_DIR")) environment.push_back(variable);
  }
  for (const std::string& variable : sway.ClientEnvironment()) environment.push_back(variable);
  environment.push_back("PENTAGON_FRACTAL_BACKEND=wayland");
  x11_tests::ProgramProcess program(
      x11_tests::ProgramCommand(), std::nullopt,
      x11_tests::ProgramOptions{.arguments = {}, .environment = environment});
  const std::optional<wayland_tests::SwayWindow> window =
      sway.WaitForWindowOf(program.Pid(), kPatience);
  ASSERT_TRUE(window.has_value()) << program.Errors();
  ASSERT_EQ(session.Client({"appears", kName, "10"}).status, 0);
  const CommandResult tree = session.Client({"tree", kName});
  EXPECT_NE(tree.output.find("  node frame|Form1|"), std::string::npos) << tree.output;
  EXPECT_NE(tree.output.find("|0,0,320,240\n"), std::string::npos) << tree.output;
  EXPECT_NE(tree.output.find("    node push button|Fractal|"), std::string::npos) << tree.output;
  EXPECT_NE(tree.output.find("|240,520,107,32\n    actions click\n"), std::string::npos)
      << tree.output;
  EXPECT_NE(tree.output.find("    node canvas||enabled,sensitive,showing,visible|8,8,585,497\n"),
            std::string::npos)
      << tree.output;

  EXPECT_EQ(session.Client({"click", kName}).output, "done True\n");
  const Image& after_return = AfterReturn();
  Image shown;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  do {
    shown = sway.CaptureContent(window->id);
  } while (shown.pixels != after_return.pixels && std::chrono::steady_clock::now() < deadline);
  EXPECT_TRUE(shown.pixels == after_return.pixels) << "the click draws what Return draws";
}

}  // namespace
}  // namespace accessibility_tests
