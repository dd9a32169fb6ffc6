// The program on a real X server (Xvfb), driven from outside as a user and a window manager
// would: input through XTest, the window read back with XGetImage, and every picture compared
// pixel for pixel with what the same program shows on the headless backend.
//
// The tests of X11ProgramSequence are the steps of one run of the program, in order; the suite
// runs as one test (see CMakeLists.txt) and a step relies on the ones before it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/button_pixels.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"

namespace x11_tests {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Size;

// Only ever waited for in full when something is wrong.
constexpr auto kPatience = 30s;

constexpr Point kClientOrigin{419, 145};
constexpr Rgb kButtonFace{240, 240, 240};
constexpr Rgb kBlack{0, 0, 0};
// In the window, beside the button but off it.
constexpr Point kBesideTheButton{kButtonCentre.x, kButton.top - 30};

Point OnScreen(Point client) {
  return {kClientOrigin.x + client.x, kClientOrigin.y + client.y};
}

Rect OnScreen(const Rect& client) {
  return {kClientOrigin.x + client.left, kClientOrigin.y + client.top,
          kClientOrigin.x + client.right, kClientOrigin.y + client.bottom};
}

// How `actual` differs from `expected` outside the button, which only the X11 backend paints;
// empty if it does not.
std::string Differences(const Image& actual, const Image& expected) {
  if (actual.size != expected.size) {
    return "size " + std::to_string(actual.size.width) + "x" + std::to_string(actual.size.height) +
           " instead of " + std::to_string(expected.size.width) + "x" +
           std::to_string(expected.size.height);
  }
  int count = 0;
  std::string first;
  for (std::int32_t y = 0; y < actual.size.height; ++y) {
    for (std::int32_t x = 0; x < actual.size.width; ++x) {
      if (kButton.Contains({x, y}) || actual.At({x, y}) == expected.At({x, y})) continue;
      if (count++ == 0) first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

int CountPixels(const Image& image, Rgb color) {
  return static_cast<int>(std::ranges::count(image.pixels, color));
}

// The button's pixels alone.
std::vector<Rgb> ButtonOf(const Image& image) {
  std::vector<Rgb> pixels;
  for (std::int32_t y = kButton.top; y < kButton.bottom; ++y) {
    for (std::int32_t x = kButton.left; x < kButton.right; ++x) pixels.push_back(image.At({x, y}));
  }
  return pixels;
}

// Waits until the button in `window` shows `look`; the difference if it does not, and the
// last picture.
std::string AwaitButtonIn(XSession& session, WindowId window, const ButtonPixels& look,
                          Image* picture = nullptr) {
  std::string difference;
  const Image last = session.CaptureWhen(
      window,
      [&](const Image& image) {
        difference = ButtonDifference(image, kButton, look);
        return difference.empty();
      },
      kPatience);
  if (picture != nullptr) *picture = last;
  return difference;
}

class X11ProgramSequence : public testing::Test {
 protected:
  struct Run {
    ReferenceSequence reference = RunReferenceSequence();
    XvfbServer server;
    XSession session{server.DisplayName()};
    ProgramProcess program{ProgramCommand(), server.DisplayName()};
    WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
  };

  static void SetUpTestSuite() { run_ = std::make_unique<Run>(); }
  static void TearDownTestSuite() { run_.reset(); }

  void SetUp() override { ASSERT_NE(run_->window, 0U) << "the program's window did not show"; }

  // Waits until the window shows `expected` (outside the button); the difference if it does not.
  static std::string AwaitPicture(const Image& expected) {
    return Differences(
        run_->session.CaptureWhen(
            run_->window, [&](const Image& image) { return Differences(image, expected).empty(); },
            kPatience),
        expected);
  }
  static std::string AwaitButton(const ButtonPixels& look, Image* picture = nullptr) {
    return AwaitButtonIn(run_->session, run_->window, look, picture);
  }
  // The picture, checked at once: what must not have changed.
  static std::string Unchanged(const Image& expected) {
    return Differences(run_->session.Capture(run_->window), expected);
  }

  static inline std::unique_ptr<Run> run_;
};

TEST_F(X11ProgramSequence, StartsAtItsPlaceWithItsNamePlainAndFocused) {
  XSession& session = run_->session;
  const WindowId window = run_->window;
  EXPECT_EQ(session.ScreenBounds(window), Rect::FromBounds(419, 145, 320, 240));
  EXPECT_EQ(session.BytesProperty(window, "WM_NAME"), "Form1");
  EXPECT_EQ(session.PropertyType(window, "WM_NAME"), "STRING");
  EXPECT_EQ(session.BytesProperty(window, "_NET_WM_NAME"), "Form1");
  EXPECT_EQ(session.PropertyType(window, "_NET_WM_NAME"), "UTF8_STRING");
  EXPECT_EQ(session.BytesProperty(window, "WM_CLASS"),
            std::string("pentagon-fractal\0org.pentagonfractal.PentagonFractal\0", 53));
  const auto protocols = session.ItemsProperty(window, "WM_PROTOCOLS");
  ASSERT_EQ(protocols.size(), 2U);
  EXPECT_EQ(session.AtomName(protocols[0]), "WM_DELETE_WINDOW");
  EXPECT_EQ(session.AtomName(protocols[1]), "_NET_WM_PING");
  EXPECT_EQ(session.ItemsProperty(window, "_NET_WM_PID"),
            std::vector<unsigned long>{static_cast<unsigned long>(run_->program.Pid())});

  // WM_SIZE_HINTS: flags, x, y, width, height, ... (ICCCM 4.1.2.3).
  const auto hints = session.ItemsProperty(window, "WM_NORMAL_HINTS");
  ASSERT_GE(hints.size(), 5U);
  constexpr unsigned long kUserPosition = 1;
  constexpr unsigned long kProgramPosition = 4;
  constexpr unsigned long kProgramSize = 8;
  EXPECT_EQ(hints[0] & (kUserPosition | kProgramPosition | kProgramSize),
            kUserPosition | kProgramPosition | kProgramSize);
  EXPECT_EQ((std::vector<unsigned long>{hints[1], hints[2], hints[3], hints[4]}),
            (std::vector<unsigned long>{419, 145, 320, 240}));

  // The icon's 32-bit images, without the PNG-compressed 256 x 256 one.
  const auto icon = session.ItemsProperty(window, "_NET_WM_ICON");
  std::vector<unsigned long> sizes;
  for (std::size_t i = 0; i + 1 < icon.size(); i += 2 + icon[i] * icon[i + 1]) {
    EXPECT_EQ(icon[i], icon[i + 1]);
    sizes.push_back(icon[i]);
  }
  EXPECT_EQ(sizes, (std::vector<unsigned long>{128, 64, 48, 32, 16}));

  const Image picture = session.Capture(window);
  EXPECT_EQ(Differences(picture, run_->reference.at_start), "");
  EXPECT_EQ(CountPixels(picture, kButtonFace), 320 * 240) << "the button is out of view";
  EXPECT_TRUE(session.WaitForFocus(window, kPatience)) << "the window has the keyboard";
}

TEST_F(X11ProgramSequence, ReturnDrawsOnlyTheVisiblePartAtOnce) {
  const Image& expected = run_->reference.after_return;
  ASSERT_GT(CountPixels(expected, kBlack), 0);
  ASSERT_LT(CountPixels(expected, kBlack), CountPixels(run_->reference.after_click, kBlack));
  run_->session.PressKey("Return");
  EXPECT_EQ(AwaitPicture(expected), "") << "drawn while Return is still down";
  run_->session.ReleaseKey("Return");
}

TEST_F(X11ProgramSequence, EnlargingShowsBackgroundInTheNewArea) {
  run_->session.Resize(run_->window, kEnlargedClient);
  EXPECT_EQ(AwaitPicture(run_->reference.after_enlarge), "");
}

TEST_F(X11ProgramSequence, ButtonIsTheFocusedDefaultWithItsCaptionCentred) {
  Image picture;
  ASSERT_EQ(AwaitButton(kDefaultFocused, &picture), "");
  const Ink ink = CaptionInk(picture, kButton, kFace);
  ASSERT_GT(ink.pixels, 30) << "no caption";
  EXPECT_NEAR(ink.box.left + ink.box.right, kButton.Width(), 4) << "centred across";
  EXPECT_NEAR(ink.box.top + ink.box.bottom, kButton.Height(), 6) << "centred down";
  EXPECT_GE(ink.box.Height(), 7) << "a 12-pixel font";
  EXPECT_LE(ink.box.Height(), 14) << "a 12-pixel font";
}

TEST_F(X11ProgramSequence, PointerOverTheButtonMakesItHot) {
  XSession& session = run_->session;
  session.MovePointer(OnScreen(kButtonCentre));
  EXPECT_EQ(AwaitButton(kDefaultHot), "");
  session.MovePointer(OnScreen(kBesideTheButton));
  EXPECT_EQ(AwaitButton(kDefaultFocused), "");
}

TEST_F(X11ProgramSequence, MouseClickDrawsTheWholeFigure) {
  XSession& session = run_->session;
  session.MovePointer(OnScreen(kButtonCentre));
  session.PressLeftButton();
  EXPECT_EQ(AwaitButton(kPressedButton), "") << "pressed while the mouse button is down";
  EXPECT_EQ(Unchanged(run_->reference.after_enlarge), "") << "nothing drawn before the release";
  session.ReleaseLeftButton();
  EXPECT_EQ(AwaitPicture(run_->reference.after_click), "");
  EXPECT_EQ(AwaitButton(kDefaultHot), "") << "the pointer is still over it";
}

TEST_F(X11ProgramSequence, UnmapAndMapErase) {
  XSession& session = run_->session;
  session.Unmap(run_->window);
  session.Map(run_->window);
  session.SetFocus(run_->window);  // as a window manager does on restoring a window
  EXPECT_EQ(AwaitPicture(run_->reference.after_restore), "");
  EXPECT_EQ(AwaitButton(kDefaultHot), "") << "the button is painted again";
}

TEST_F(X11ProgramSequence, DraggedOffThePressLooksRaisedAndReleasedOffDoesNotClick) {
  XSession& session = run_->session;
  for (int press = 0; press < 2; ++press) {
    session.MovePointer(OnScreen(kButtonCentre));
    session.PressLeftButton();
    ASSERT_EQ(AwaitButton(kPressedButton), "");
    // The program handles events in order and sends each one's drawing before the next: the
    // second press showing means the first release has been handled, drawing and all.
    EXPECT_EQ(Unchanged(run_->reference.after_restore), "");
    session.MovePointer(OnScreen(Point{kButtonCentre.x, kButton.bottom + 10}));
    EXPECT_EQ(AwaitButton(kDefaultFocused), "") << "dragged off";
    session.MovePointer(OnScreen(Point{kButton.right - 2, kButtonCentre.y}));
    EXPECT_EQ(AwaitButton(kPressedButton), "") << "back over the button";
    session.MovePointer(OnScreen(kBesideTheButton));
    EXPECT_EQ(AwaitButton(kDefaultFocused), "") << "dragged off again";
    session.ReleaseLeftButton();
  }
}

TEST_F(X11ProgramSequence, WindowLosingTheKeyboardEndsASpacePressWithoutAClick) {
  XSession& session = run_->session;
  session.PressKey("space");
  ASSERT_EQ(AwaitButton(kPressedButton), "");
  session.SetFocus(0);
  EXPECT_EQ(AwaitButton(kDefaultInactive), "") << "raised, without the focus rectangle";
  session.ReleaseKey("space");
  session.SetFocus(run_->window);
  EXPECT_EQ(AwaitButton(kDefaultFocused), "");
  EXPECT_EQ(Unchanged(run_->reference.after_restore), "") << "no click";
}

TEST_F(X11ProgramSequence, SpaceDrawsTheFigureAgainIdenticallyOnRelease) {
  XSession& session = run_->session;
  // With the pointer in the button, X reports the key from the button's window.
  session.MovePointer(OnScreen(kButtonCentre));
  session.PressKey("space");
  EXPECT_EQ(AwaitButton(kPressedButton), "") << "pressed while Space is down";
  EXPECT_EQ(Unchanged(run_->reference.after_restore), "");
  session.ReleaseKey("space");
  EXPECT_EQ(AwaitPicture(run_->reference.after_space), "");
  EXPECT_EQ(Differences(run_->reference.after_space, run_->reference.after_click), "");
}

TEST_F(X11ProgramSequence, CoveringWithAnotherWindowErasesTheCoveredPart) {
  XSession& session = run_->session;
  session.Destroy(session.CreateCover(OnScreen(kCovered)));
  EXPECT_EQ(AwaitPicture(run_->reference.after_cover), "");
}

TEST_F(X11ProgramSequence, DeleteWindowEndsTheProgramWithStatusZero) {
  run_->session.SendDeleteWindow(run_->window);
  const std::optional<ProgramEnd> end = run_->program.WaitForEnd(kPatience);
  ASSERT_TRUE(end.has_value()) << "still running";
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->status, 0);
  EXPECT_EQ(run_->program.Errors(), "");
}

// The caption's font has its size in pixels, as the button has: on a desktop of any DPI the
// caption shows whole, and the same.
TEST(X11ProgramCaption, IsWholeAndTheSameAtEveryXftDpi) {
  XvfbServer server;
  XSession session(server.DisplayName());
  std::vector<Rgb> at_96;
  for (const int dpi : {96, 192, 288}) {
    SCOPED_TRACE("Xft.dpi " + std::to_string(dpi));
    session.SetResources("Xft.dpi:\t" + std::to_string(dpi) + "\n");
    ProgramProcess program(ProgramCommand(), server.DisplayName());
    const WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
    ASSERT_NE(window, 0U);
    session.Resize(window, kEnlargedClient);
    Image picture;
    ASSERT_EQ(AwaitButtonIn(session, window, kDefaultFocused, &picture), "");
    const Ink ink = CaptionInk(picture, kButton, kFace);
    ASSERT_GT(ink.pixels, 30) << "no caption";
    // Inside the focus rectangle, with the face all round it.
    EXPECT_GT(ink.box.left, 4);
    EXPECT_GT(ink.box.top, 4);
    EXPECT_LT(ink.box.right, kButton.Width() - 4);
    EXPECT_LT(ink.box.bottom, kButton.Height() - 4);
    if (dpi == 96) {
      at_96 = ButtonOf(picture);
    } else {
      EXPECT_TRUE(ButtonOf(picture) == at_96) << "the button differs from the one at 96 DPI";
    }
  }
}

TEST(X11ProgramServerLoss, EndsWithinASecondWithAMessage) {
  XvfbServer server;
  ProgramProcess program(ProgramCommand(), server.DisplayName());
  {
    XSession session(server.DisplayName());  // closed before its server goes
    ASSERT_NE(session.WaitForWindowOf(program.Pid(), kPatience), 0U);
  }
  server.Kill();
  const std::optional<ProgramEnd> end = program.WaitForEnd(1s);
  ASSERT_TRUE(end.has_value()) << "still running a second after the server died";
  EXPECT_TRUE(end->exited) << "ended by signal " << end->status;
  EXPECT_NE(end->status, 0);
  EXPECT_EQ(program.Errors(), "pentagon-fractal: lost the connection to the X server on \"" +
                                  server.DisplayName() + "\"\n");
}

// A display number with no server behind it.
std::string UnusedDisplay() {
  for (int number = 500;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
        !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
      return ":" + n;
    }
  }
}

TEST(X11ProgramWithoutDisplay, EndsAtOnceWithAMessage) {
  const std::string unused = UnusedDisplay();
  const struct {
    std::optional<std::string> display;
    std::string message;
  } cases[] = {
      {std::nullopt, "pentagon-fractal: no X display: DISPLAY is not set\n"},
      {"", "pentagon-fractal: no X display: DISPLAY is not set\n"},
      {unused, "pentagon-fractal: cannot open display \"" + unused + "\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display.value_or("(unset)"));
    ProgramProcess program(ProgramCommand(), c.display);
    const std::optional<ProgramEnd> end = program.WaitForEnd(kPatience);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_NE(end->status, 0);
    EXPECT_EQ(program.Errors(), c.message);
  }
}

}  // namespace
}  // namespace x11_tests
