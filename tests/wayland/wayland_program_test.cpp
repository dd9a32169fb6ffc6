// The program on a headless sway without XWayland or an X display, driven from outside as a
// user and the compositor would: keys from wtype, the pointer from our virtual pointer,
// resizing and closing through swaymsg, the window read back with grim. Its pictures are
// compared pixel for pixel with what the program shows on the headless backend and, with the
// button, on X11.
//
// Each test starts its own sway and program, so the tests run alone and in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/picture_differences.h"
#include "tests/support/wayland/invisible_cursor.h"
#include "tests/support/wayland/sway_server.h"
#include "tests/support/wayland/virtual_pointer_driver.h"
#include "tests/support/x11/program_process.h"
#include "tests/wayland/x11_pictures.h"
#include "tests/x11/button_pixels.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"
#include "tests/x11/program_exit.h"

namespace wayland_tests {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Size;
using test_support::Image;
using x11_tests::kButton;
using x11_tests::kButtonCentre;
using x11_tests::kEnlargedClient;
using x11_tests::kInitialClient;

// Only ever waited for in full when something is wrong.
constexpr auto kPatience = 30s;
constexpr Rgb kButtonFace{240, 240, 240};
constexpr Rgb kBlack{0, 0, 0};
constexpr const char* kAppId = "org.pentagonfractal.PentagonFractal";

const x11_tests::ReferenceSequence& Reference() {
  static const x11_tests::ReferenceSequence reference = x11_tests::RunReferenceSequence();
  return reference;
}

const X11Pictures& OnX11() {
  static const X11Pictures pictures = RunX11Sequence(Reference());
  return pictures;
}

// The program on a sway of its own, with a pointer on the seat. `environment`: more for the
// program's environment.
class ProgramOnSway {
 public:
  explicit ProgramOnSway(const std::vector<std::string>& environment = {})
      : program_(
            x11_tests::ProgramCommand(), std::nullopt,
            {.arguments = {}, .environment = With(environment), .standard_error_closed = false}) {}

  SwayServer& Sway() { return sway_; }
  VirtualPointer& Pointer() { return pointer_; }
  x11_tests::ProgramProcess& Program() { return program_; }
  const std::optional<SwayWindow>& Window() const { return window_; }

  Image Capture() { return sway_.CaptureContent(window_->id); }
  // Captures until `done` holds or kPatience passes; the last picture. What the program writes
  // meanwhile is read, so that it never waits on a full pipe.
  Image CaptureWhen(const std::function<bool(const Image&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    Image picture;
    do {
      program_.Errors();
      picture = Capture();
    } while (!done(picture) && std::chrono::steady_clock::now() < deadline);
    return picture;
  }
  // Waits until the window shows `expected` (outside the button if `without_button`).
  std::string AwaitPicture(const Image& expected, bool without_button = false) {
    const std::optional<Rect> ignored =
        without_button ? std::optional<Rect>(kButton) : std::nullopt;
    return Differences(CaptureWhen([&](const Image& image) {
                         return Differences(image, expected, ignored).empty();
                       }),
                       expected, ignored);
  }
  std::string AwaitButton(const x11_tests::ButtonPixels& look, Image* picture = nullptr) {
    std::string difference;
    const Image last = CaptureWhen([&](const Image& image) {
      difference = x11_tests::ButtonDifference(image, kButton, look);
      return difference.empty();
    });
    if (picture != nullptr) *picture = last;
    return difference;
  }

  // A key typed by a new virtual keyboard, which waits first so that the key does not come
  // with the keyboard's enter.
  void Type(const std::string& key) { sway_.Type({"-s", "200", "-k", key}); }
  void MovePointerTo(Point client) {
    const Rect content = sway_.Window(window_->id).value().content;
    pointer_.MoveTo({content.left + client.x, content.top + client.y});
  }
  // Onto the empty output: a corner of it beside the window and the decorations sway draws.
  void MovePointerOffTheWindow() {
    const Rect frame = sway_.Window(window_->id).value().frame;
    const Size output = sway_.OutputSize();
    for (const Point corner : {Point{0, 0}, Point{output.width - 1, 0}, Point{0, output.height - 1},
                               Point{output.width - 1, output.height - 1}}) {
      if (frame.Contains(corner)) continue;
      pointer_.MoveTo(corner);
      return;
    }
    throw std::runtime_error("the window covers the output");
  }
  // Resizes the window and waits until it has the new size, with the background and the
  // button painted and the whole figure gone: on Wayland a new size is a new image (on X11
  // only the new area is painted). The headless reference's pictures of an erased window are
  // the one at the start and the one after minimising and restoring, enlarged.
  std::string Resize(Size size) {
    sway_.Resize(sway_.Window(window_->id).value(), size);
    return AwaitPicture(size == kEnlargedClient ? Reference().after_restore : Reference().at_start,
                        true);
  }

 private:
  std::vector<std::string> With(const std::vector<std::string>& extra) const {
    std::vector<std::string> environment = sway_.ClientEnvironment();
    environment.push_back("PENTAGON_FRACTAL_BACKEND");  // chosen as by a user's session
    // sway draws the pointer into the pictures: the program's pointer image is made invisible.
    const std::vector<std::string> cursor =
        InvisibleCursorTheme(sway_.TemporaryDirectory() + "/cursors");
    environment.insert(environment.end(), cursor.begin(), cursor.end());
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
  }

  SwayServer sway_;
  VirtualPointer pointer_{sway_};
  x11_tests::ProgramProcess program_;
  std::optional<SwayWindow> window_ = sway_.WaitForWindowOf(program_.Pid(), kPatience);
};

class WaylandProgram : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(on_.Window().has_value())
        << "the program's window did not show: " << on_.Program().Errors();
  }

  ProgramOnSway on_;
};

TEST_F(WaylandProgram, ShowsItsAppIdTitleAndSizeWithTheBackground) {
  const SwayWindow& window = *on_.Window();
  EXPECT_EQ(window.app_id, kAppId);
  EXPECT_EQ(window.title, "Form1");
  EXPECT_EQ(Size(window.content.Width(), window.content.Height()), kInitialClient);
  const Image picture = on_.Capture();
  EXPECT_EQ(Differences(picture, Reference().at_start), "");
  EXPECT_EQ(CountPixels(picture, kButtonFace), 320 * 240) << "the button is out of view";
}

TEST_F(WaylandProgram, ReturnDrawsExactlyThePartInView) {
  const Image& expected = Reference().after_return;
  ASSERT_GT(CountPixels(expected, kBlack), 0);
  ASSERT_LT(CountPixels(expected, kBlack), CountPixels(Reference().after_click, kBlack));
  on_.Type("Return");
  EXPECT_EQ(on_.AwaitPicture(expected), "");
}

TEST_F(WaylandProgram, ResizeErasesTheFigure) {
  on_.Type("Return");
  ASSERT_EQ(on_.AwaitPicture(Reference().after_return), "");
  EXPECT_EQ(on_.Resize(kEnlargedClient), "");
  on_.Type("Return");
  ASSERT_EQ(on_.AwaitPicture(Reference().after_click, true), "");
  EXPECT_EQ(on_.Resize(kInitialClient), "") << "made smaller";
}

TEST_F(WaylandProgram, ClickDrawsTheWholeFigureAsOnX11WithTheButtonsLooks) {
  ASSERT_EQ(on_.Resize(kEnlargedClient), "");
  ASSERT_EQ(on_.AwaitButton(x11_tests::kDefaultFocused), "");

  Image picture;
  on_.MovePointerTo(kButtonCentre);
  ASSERT_EQ(on_.AwaitButton(x11_tests::kDefaultHot, &picture), "");
  EXPECT_EQ(Differences(picture, OnX11().hot), "") << "hot";
  // Straight from the button out of the window: only the pointer's leave can tell the button.
  on_.MovePointerOffTheWindow();
  EXPECT_EQ(on_.AwaitButton(x11_tests::kDefaultFocused), "") << "the pointer left the window";
  on_.MovePointerTo(kButtonCentre);
  ASSERT_EQ(on_.AwaitButton(x11_tests::kDefaultHot), "") << "back over the button";

  on_.Pointer().PressLeft();
  ASSERT_EQ(on_.AwaitButton(x11_tests::kPressedButton, &picture), "");
  EXPECT_EQ(Differences(picture, OnX11().pressed), "") << "pressed, nothing drawn yet";

  on_.Pointer().ReleaseLeft();
  EXPECT_EQ(on_.AwaitPicture(OnX11().clicked), "") << "the figure and the hot button";
}

TEST_F(WaylandProgram, SpaceDrawsTheWholeFigureAgainAsOnX11) {
  ASSERT_EQ(on_.Resize(kEnlargedClient), "");
  on_.MovePointerTo(kButtonCentre);
  on_.Pointer().PressLeft();
  on_.Pointer().ReleaseLeft();
  ASSERT_EQ(on_.AwaitPicture(OnX11().clicked), "");
  // A resize erases; back to the enlarged size, then the key.
  ASSERT_EQ(on_.Resize(kInitialClient), "");
  ASSERT_EQ(on_.Resize(kEnlargedClient), "");
  on_.Type("space");
  EXPECT_EQ(on_.AwaitPicture(OnX11().clicked), "");
}

TEST_F(WaylandProgram, DraggedOffThePressLooksRaisedAndReleasedOffDoesNotClick) {
  ASSERT_EQ(on_.Resize(kEnlargedClient), "");
  on_.MovePointerTo(kButtonCentre);
  on_.Pointer().PressLeft();
  ASSERT_EQ(on_.AwaitButton(x11_tests::kPressedButton), "");
  on_.MovePointerTo({kButtonCentre.x, kButton.bottom + 10});
  EXPECT_EQ(on_.AwaitButton(x11_tests::kDefaultFocused), "") << "dragged off";
  on_.MovePointerTo({kButton.right - 2, kButtonCentre.y});
  EXPECT_EQ(on_.AwaitButton(x11_tests::kPressedButton), "") << "back over the button";
  on_.MovePointerTo({kButtonCentre.x, kButton.top - 30});
  EXPECT_EQ(on_.AwaitButton(x11_tests::kDefaultFocused), "") << "dragged off again";
  on_.Pointer().ReleaseLeft();
  // A key drawn next shows that the release was handled, and drew nothing.
  on_.Type("Return");
  Image picture;
  ASSERT_EQ(on_.AwaitButton(x11_tests::kDefaultFocused, &picture), "");
  EXPECT_EQ(Differences(
                on_.CaptureWhen([](const Image& image) { return CountPixels(image, kBlack) > 0; }),
                Reference().after_click, kButton),
            "");
}

TEST_F(WaylandProgram, CloseEndsTheProgramWithStatusZero) {
  on_.Type("Return");
  ASSERT_EQ(on_.AwaitPicture(Reference().after_return), "");
  on_.Sway().Close(*on_.Window());
  EXPECT_TRUE(x11_tests::ExitsCleanly(on_.Program(), kPatience));
}

// A line of the protocol log (as WAYLAND_DEBUG=1 writes it) of an event to `object` (e.g.
// "wl_keyboard") of `name` whose arguments end in `last_arguments`.
struct Event {
  std::string object;
  std::string name;
  std::string last_arguments;

  bool Matches(const std::string& line) const {
    const std::size_t at = line.find("] " + object + "@");
    return at != std::string::npos && line.find("." + name + "(", at) != std::string::npos &&
           line.ends_with(last_arguments + ")");
  }
};

// The commits of the program's window after the last event in its protocol log that `event`
// matches (up to the next that `until` matches, if given); -1 if there is none.
int CommitsAfter(const std::string& log, const Event& event, const Event* until = nullptr) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The window's surface: the one its xdg_surface is made for.
  const std::string made = "get_xdg_surface(new id xdg_surface@";
  std::string commit;
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t at = lines[i].find(made);
    if (commit.empty() && at != std::string::npos) {
      const std::size_t surface = lines[i].find("wl_surface@", at);
      commit =
          "-> " + lines[i].substr(surface, lines[i].find(')', surface) - surface) + ".commit()";
    }
    if (event.Matches(lines[i])) last = static_cast<std::ptrdiff_t>(i);
  }
  if (commit.empty() || last < 0) return -1;
  auto end = lines.end();
  if (until != nullptr)
    end = std::find_if(lines.begin() + last, lines.end(),
                       [&](const std::string& line) { return until->Matches(line); });
  return static_cast<int>(std::count_if(lines.begin() + last, end, [&](const std::string& line) {
    return line.find(commit) != std::string::npos;
  }));
}

// The protocol log from the last event that `event` matches on, to show what a count saw.
std::string LogAfter(const std::string& log, const Event& event) {
  std::istringstream in(log);
  std::string after;
  bool seen = false;
  for (std::string line; std::getline(in, line);) {
    if (event.Matches(line)) {
      after.clear();
      seen = true;
    }
    if (seen) after += line + "\n";
  }
  return after;
}

// Waits until the program's protocol log has `count` events that `event` matches; whether it
// does within kPatience.
bool AwaitEvents(x11_tests::ProgramProcess& program, const Event& event, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  do {
    std::istringstream in(program.Errors());
    int seen = 0;
    for (std::string line; std::getline(in, line);) seen += event.Matches(line) ? 1 : 0;
    if (seen >= count) return true;
    std::this_thread::sleep_for(1ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// The program draws into an image of its own and commits what changed once per batch of
// events: a press is one commit, never one per line.
TEST(WaylandProgramCommits, APressIsOneCommit) {
  ProgramOnSway on({"WAYLAND_DEBUG=1"});
  ASSERT_TRUE(on.Window().has_value());
  x11_tests::ProgramProcess& program = on.Program();
  ASSERT_EQ(on.AwaitPicture(Reference().at_start), "");

  on.Type("Return");
  ASSERT_EQ(on.AwaitPicture(Reference().after_return), "");
  const Event key_pressed{"wl_keyboard", "key", ", 1"};
  EXPECT_EQ(CommitsAfter(program.Errors(), key_pressed), 1)
      << "Return at the start:\n"
      << LogAfter(program.Errors(), key_pressed);

  ASSERT_EQ(on.Resize(kEnlargedClient), "");
  on.MovePointerTo(kButtonCentre);
  ASSERT_EQ(on.AwaitButton(x11_tests::kDefaultHot), "");
  on.Pointer().PressLeft();
  ASSERT_EQ(on.AwaitButton(x11_tests::kPressedButton), "");
  const Event button_down{"wl_pointer", "button", ", 272, 1"};
  const Event button_up{"wl_pointer", "button", ", 272, 0"};
  EXPECT_EQ(CommitsAfter(program.Errors(), button_down), 1)
      << "the pressed look:\n"
      << LogAfter(program.Errors(), button_down);
  on.Pointer().ReleaseLeft();
  ASSERT_EQ(on.AwaitPicture(Reference().after_click, true), "");
  EXPECT_EQ(CommitsAfter(program.Errors(), button_up), 1) << "the whole figure:\n"
                                                          << LogAfter(program.Errors(), button_up);
}

// Key repeat is the program's own, from the keyboard's repeat_info (sway's: 25 a second after
// 600 ms): a held Return clicks again and again, each click one more commit; a held Space
// only stays pressed.
TEST(WaylandProgramKeys, HeldReturnRepeatsItsClickAndHeldSpaceDoesNot) {
  ProgramOnSway on({"WAYLAND_DEBUG=1"});
  ASSERT_TRUE(on.Window().has_value());
  x11_tests::ProgramProcess& program = on.Program();
  ASSERT_EQ(on.Resize(kEnlargedClient), "");
  const Event pressed{"wl_keyboard", "key", ", 1"};
  const Event released{"wl_keyboard", "key", ", 0"};

  on.Sway().Type({"-s", "200", "-P", "Return", "-s", "1500", "-p", "Return"});
  ASSERT_TRUE(AwaitEvents(program, released, 1));
  EXPECT_GE(CommitsAfter(program.Errors(), pressed, &released), 5) << "held for 1.5 s";
  ASSERT_EQ(on.AwaitPicture(Reference().after_click, true), "");

  ASSERT_EQ(on.Resize(kInitialClient), "");
  ASSERT_EQ(on.Resize(kEnlargedClient), "");
  on.Sway().Type({"-s", "200", "-P", "space", "-s", "1500", "-p", "space"});
  ASSERT_TRUE(AwaitEvents(program, released, 2));
  EXPECT_EQ(CommitsAfter(program.Errors(), pressed, &released), 1) << "the pressed look alone";
  EXPECT_EQ(on.AwaitPicture(Reference().after_click, true), "") << "clicked on the release";
}

}  // namespace
}  // namespace wayland_tests
