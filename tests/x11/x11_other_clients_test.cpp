// The program on Xvfb when other clients turn against it: a client of the test's own destroys
// its windows, and a proxy in front of the server's socket cuts its connection in the middle
// of start-up. Each ends the program within a second with a message of its own and status 1,
// never with an X error that would blame the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/x11/cutting_proxy.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"
#include "tests/x11/program_exit.h"

namespace x11_tests {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr platform::Point kFormOnScreen{419, 145};  // where the layout places the client area
constexpr char kFormGone[] = "another X client destroyed the program's window";
constexpr char kButtonGone[] = "another X client destroyed the window of the button \"Fractal\"";

enum class Victim { kForm, kButton };

// The form destroyed while it has the keyboard and while it has not, and while the button's
// click draws the figure (requests of the program's then meet the window gone before it reads
// of its destruction), the first time or again (then drawn through what the server kept of the
// first); the button destroyed with the form at rest, and during a click.
TEST(X11OtherClients, DestroyingTheProgramsWindowsEndsItWithAMessageOfItsOwn) {
  const struct {
    const char* name;
    Victim victim;
    bool focused;
    int clicks;
  } cases[] = {
      {"the form, focused", Victim::kForm, true, 0},
      {"the form, not focused", Victim::kForm, false, 0},
      {"the form, while the figure is drawn", Victim::kForm, true, 1},
      {"the form, while the figure is drawn again", Victim::kForm, true, 2},
      {"the button", Victim::kButton, true, 0},
      {"the button, while the figure is drawn", Victim::kButton, true, 1},
      {"the button, while the figure is drawn again", Victim::kButton, true, 2},
  };
  XvfbServer server;
  XSession session(server.DisplayName());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramProcess program(ProgramCommand(), server.DisplayName());
    const WindowId form = session.WaitForWindowOf(program.Pid(), kPatience);
    ASSERT_NE(form, 0U) << "the program's window did not show";
    ASSERT_TRUE(session.WaitForFocus(form, kPatience)) << "the program did not take the focus";
    if (!c.focused) session.SetFocus(0);
    // Answered once the program has handled what came before: the focus, the new size.
    if (c.clicks > 0) session.Resize(form, kEnlargedClient);
    ASSERT_TRUE(session.Ping(form, kPatience));
    const std::vector<WindowId> children = session.ChildrenOf(form);
    ASSERT_EQ(children.size(), 1U) << "the form holds one window, the button's";
    if (c.clicks > 0) {
      session.MovePointer({kFormOnScreen.x + kButtonCentre.x, kFormOnScreen.y + kButtonCentre.y});
    }
    for (int click = 0; click < c.clicks; ++click) {
      session.PressLeftButton();
      session.ReleaseLeftButton();
    }
    session.Destroy(c.victim == Victim::kForm ? form : children.front());
    EXPECT_TRUE(FailsWith(program, 1s, c.victim == Victim::kForm ? kFormGone : kButtonGone));
  }
}

std::string LostConnection(const std::string& display) {
  return "lost the connection to the X server on \"" + display + '"';
}

// Every request of start-up, from Xlib's own inside XOpenDisplay to the last one the window
// needs before it waits for the user: the connection cut after it ends the program with the
// message of a lost connection. The requests are counted on a run that is not cut, up to the
// answer to a ping (a SendEvent), which comes only once the program waits.
TEST(X11ConnectionCut, AfterEachRequestOfStartUpEndsTheProgramWithAMessage) {
  constexpr std::uint8_t kSendEvent = 25;
  XvfbServer server;
  XSession session(server.DisplayName());
  CuttingProxy proxy(server.DisplayName());
  std::size_t start_up = 0;
  {
    ProgramProcess program(ProgramCommand(), proxy.DisplayName());
    const WindowId form = session.WaitForWindowOf(program.Pid(), kPatience);
    ASSERT_NE(form, 0U) << "the program's window did not show through the proxy";
    ASSERT_TRUE(session.WaitForFocus(form, kPatience));
    ASSERT_TRUE(session.Ping(form, kPatience));
    const std::vector<std::uint8_t> requests = proxy.Requests();
    start_up = static_cast<std::size_t>(
        std::find(requests.rbegin(), requests.rend(), kSendEvent).base() - requests.begin() - 1);
    session.SendDeleteWindow(form);
    ASSERT_TRUE(ExitsCleanly(program, kPatience)) << "through the proxy, uncut";
  }
  // XOpenDisplay alone sends half a dozen; creating and showing the window many more.
  ASSERT_GT(start_up, 20U);
  for (std::size_t cut = 1; cut <= start_up; ++cut) {
    SCOPED_TRACE("cut after request " + std::to_string(cut));
    proxy.CutAfter(cut);
    ProgramProcess program(ProgramCommand(), proxy.DisplayName());
    EXPECT_TRUE(FailsWith(program, kPatience, LostConnection(proxy.DisplayName())));
    EXPECT_EQ(proxy.Requests().size(), cut) << "the program did not get as far as the cut";
  }
}

}  // namespace
}  // namespace x11_tests
