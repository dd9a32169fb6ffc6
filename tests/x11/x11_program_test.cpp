// The program on a real X server (Xvfb), driven from outside as a user and a window manager
// would: input through XTest, the window read back with XGetImage, and every picture compared
// pixel for pixel with what the same program shows on the headless backend.
//
// Each test starts its own X server and program, so the tests run alone and in any order.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/picture_differences.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/button_pixels.h"
#include "tests/x11/headless_reference.h"
#include "tests/x11/program_command.h"
#include "tests/x11/program_exit.h"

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
std::string DifferencesOffTheButton(const Image& actual, const Image& expected) {
  return Differences(actual, expected, kButton);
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

// The stages of the user's sequence, in order, as the headless reference records them.
enum class Stage { kStart, kAfterReturn, kAfterEnlarge, kAfterClick, kAfterRestore, kAfterSpace };

// Each test runs a program of its own on an X server of its own and first takes it, step by
// step, to the stage its checks start from; the tests share nothing but the reference pictures,
// which are computed once and never change.
class X11Program : public testing::Test {
 protected:
  static const ReferenceSequence& Reference() {
    static const ReferenceSequence reference = RunReferenceSequence();
    return reference;
  }

  // Keys typed before the window has the keyboard would go to no window.
  void SetUp() override {
    ASSERT_NE(window_, 0U) << "the program's window did not show";
    ASSERT_TRUE(session_.WaitForFocus(window_, kPatience)) << "the window has no keyboard";
  }

  // Waits until the window shows `expected` (outside the button); the difference if it does not.
  std::string AwaitPicture(const Image& expected) {
    return DifferencesOffTheButton(
        session_.CaptureWhen(
            window_,
            [&](const Image& image) { return DifferencesOffTheButton(image, expected).empty(); },
            kPatience),
        expected);
  }
  std::string AwaitButton(const ButtonPixels& look, Image* picture = nullptr) {
    return AwaitButtonIn(session_, window_, look, picture);
  }
  // The picture, checked at once: what must not have changed.
  std::string Unchanged(const Image& expected) {
    return DifferencesOffTheButton(session_.Capture(window_), expected);
  }

  // Plays the user's sequence from the start up to `stage`; what went wrong, if anything.
  std::string Reach(Stage stage) {
    const ReferenceSequence& reference = Reference();
    for (Stage next = Stage::kAfterReturn; next <= stage;
         next = static_cast<Stage>(static_cast<int>(next) + 1)) {
      std::string error;
      switch (next) {
        case Stage::kStart:
          break;
        case Stage::kAfterReturn:
          session_.PressKey("Return");
          session_.ReleaseKey("Return");
          error = AwaitPicture(reference.after_return);
          break;
        case Stage::kAfterEnlarge:
          session_.Resize(window_, kEnlargedClient);
          error = AwaitPicture(reference.after_enlarge);
          break;
        case Stage::kAfterClick:
          session_.MovePointer(OnScreen(kButtonCentre));
          session_.PressLeftButton();
          session_.ReleaseLeftButton();
          error = AwaitPicture(reference.after_click);
          break;
        case Stage::kAfterRestore:
          session_.Unmap(window_);
          session_.Map(window_);
          session_.SetFocus(window_);
          error = AwaitPicture(reference.after_restore);
          if (error.empty()) error = AwaitButton(kDefaultHot);
          break;
        case Stage::kAfterSpace:
          session_.MovePointer(OnScreen(kButtonCentre));
          session_.PressKey("space");
          session_.ReleaseKey("space");
          error = AwaitPicture(reference.after_space);
          break;
      }
      if (!error.empty()) return "stage " + std::to_string(static_cast<int>(next)) + ": " + error;
    }
    return {};
  }

  XvfbServer server_;
  XSession session_{server_.DisplayName()};
  ProgramProcess program_{ProgramCommand(), server_.DisplayName()};
  WindowId window_ = session_.WaitForWindowOf(program_.Pid(), kPatience);
};

TEST_F(X11Program, StartsAtItsPlaceWithItsNamePlainAndFocused) {
  XSession& session = session_;
  const WindowId window = window_;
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
            std::vector<unsigned long>{static_cast<unsigned long>(program_.Pid())});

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
  EXPECT_EQ(DifferencesOffTheButton(picture, Reference().at_start), "");
  EXPECT_EQ(CountPixels(picture, kButtonFace), 320 * 240) << "the button is out of view";
  EXPECT_TRUE(session.WaitForFocus(window, kPatience)) << "the window has the keyboard";
}

TEST_F(X11Program, ReturnDrawsOnlyTheVisiblePartAtOnce) {
  const Image& expected = Reference().after_return;
  ASSERT_GT(CountPixels(expected, kBlack), 0);
  ASSERT_LT(CountPixels(expected, kBlack), CountPixels(Reference().after_click, kBlack));
  session_.PressKey("Return");
  EXPECT_EQ(AwaitPicture(expected), "") << "drawn while Return is still down";
  session_.ReleaseKey("Return");
}

TEST_F(X11Program, EnlargingShowsBackgroundInTheNewArea) {
  ASSERT_EQ(Reach(Stage::kAfterReturn), "");
  session_.Resize(window_, kEnlargedClient);
  EXPECT_EQ(AwaitPicture(Reference().after_enlarge), "");
}

TEST_F(X11Program, ButtonIsTheFocusedDefaultWithItsCaptionCentred) {
  ASSERT_EQ(Reach(Stage::kAfterEnlarge), "");
  Image picture;
  ASSERT_EQ(AwaitButton(kDefaultFocused, &picture), "");
  const Ink ink = CaptionInk(picture, kButton, kFace);
  ASSERT_GT(ink.pixels, 30) << "no caption";
  EXPECT_NEAR(ink.box.left + ink.box.right, kButton.Width(), 4) << "centred across";
  EXPECT_NEAR(ink.box.top + ink.box.bottom, kButton.Height(), 6) << "centred down";
  EXPECT_GE(ink.box.Height(), 7) << "a 12-pixel font";
  EXPECT_LE(ink.box.Height(), 14) << "a 12-pixel font";
}

// Over the button and off it within the window, then from the button straight out of the
// window, where no move of the pointer over the window tells of it.
TEST_F(X11Program, PointerOverTheButtonMakesItHot) {
  ASSERT_EQ(Reach(Stage::kAfterEnlarge), "");
  XSession& session = session_;
  session.MovePointer(OnScreen(kButtonCentre));
  EXPECT_EQ(AwaitButton(kDefaultHot), "");
  session.MovePointer(OnScreen(kBesideTheButton));
  EXPECT_EQ(AwaitButton(kDefaultFocused), "");
  session.MovePointer(OnScreen(kButtonCentre));
  EXPECT_EQ(AwaitButton(kDefaultHot), "");
  session.MovePointer({0, 0});
  EXPECT_EQ(AwaitButton(kDefaultFocused), "") << "the pointer left the window";
}

TEST_F(X11Program, MouseClickDrawsTheWholeFigure) {
  ASSERT_EQ(Reach(Stage::kAfterEnlarge), "");
  XSession& session = session_;
  session.MovePointer(OnScreen(kButtonCentre));
  session.PressLeftButton();
  EXPECT_EQ(AwaitButton(kPressedButton), "") << "pressed while the mouse button is down";
  EXPECT_EQ(Unchanged(Reference().after_enlarge), "") << "nothing drawn before the release";
  session.ReleaseLeftButton();
  EXPECT_EQ(AwaitPicture(Reference().after_click), "");
  EXPECT_EQ(AwaitButton(kDefaultHot), "") << "the pointer is still over it";
}

TEST_F(X11Program, UnmapAndMapErase) {
  ASSERT_EQ(Reach(Stage::kAfterClick), "");
  XSession& session = session_;
  session.Unmap(window_);
  session.Map(window_);
  session.SetFocus(window_);  // as a window manager does on restoring a window
  EXPECT_EQ(AwaitPicture(Reference().after_restore), "");
  EXPECT_EQ(AwaitButton(kDefaultHot), "") << "the button is painted again";
}

TEST_F(X11Program, DraggedOffThePressLooksRaisedAndReleasedOffDoesNotClick) {
  ASSERT_EQ(Reach(Stage::kAfterRestore), "");
  XSession& session = session_;
  for (int press = 0; press < 2; ++press) {
    session.MovePointer(OnScreen(kButtonCentre));
    session.PressLeftButton();
    ASSERT_EQ(AwaitButton(kPressedButton), "");
    // The program handles events in order and sends each one's drawing before the next: the
    // second press showing means the first release has been handled, drawing and all.
    EXPECT_EQ(Unchanged(Reference().after_restore), "");
    session.MovePointer(OnScreen(Point{kButtonCentre.x, kButton.bottom + 10}));
    EXPECT_EQ(AwaitButton(kDefaultFocused), "") << "dragged off";
    session.MovePointer(OnScreen(Point{kButton.right - 2, kButtonCentre.y}));
    EXPECT_EQ(AwaitButton(kPressedButton), "") << "back over the button";
    session.MovePointer(OnScreen(kBesideTheButton));
    EXPECT_EQ(AwaitButton(kDefaultFocused), "") << "dragged off again";
    session.ReleaseLeftButton();
  }
}

TEST_F(X11Program, WindowLosingTheKeyboardEndsASpacePressWithoutAClick) {
  ASSERT_EQ(Reach(Stage::kAfterRestore), "");
  session_.MovePointer(OnScreen(kBesideTheButton));
  XSession& session = session_;
  session.PressKey("space");
  ASSERT_EQ(AwaitButton(kPressedButton), "");
  session.SetFocus(0);
  EXPECT_EQ(AwaitButton(kDefaultInactive), "") << "raised, without the focus rectangle";
  session.ReleaseKey("space");
  session.SetFocus(window_);
  EXPECT_EQ(AwaitButton(kDefaultFocused), "");
  EXPECT_EQ(Unchanged(Reference().after_restore), "") << "no click";
}

TEST_F(X11Program, SpaceDrawsTheFigureAgainIdenticallyOnRelease) {
  ASSERT_EQ(Reach(Stage::kAfterRestore), "");
  XSession& session = session_;
  // With the pointer in the button, X reports the key from the button's window.
  session.MovePointer(OnScreen(kButtonCentre));
  session.PressKey("space");
  EXPECT_EQ(AwaitButton(kPressedButton), "") << "pressed while Space is down";
  EXPECT_EQ(Unchanged(Reference().after_restore), "");
  session.ReleaseKey("space");
  EXPECT_EQ(AwaitPicture(Reference().after_space), "");
  EXPECT_EQ(DifferencesOffTheButton(Reference().after_space, Reference().after_click), "");
}

TEST_F(X11Program, CoveringWithAnotherWindowErasesTheCoveredPart) {
  ASSERT_EQ(Reach(Stage::kAfterSpace), "");
  XSession& session = session_;
  session.Destroy(session.CreateCover(OnScreen(kCovered)));
  EXPECT_EQ(AwaitPicture(Reference().after_cover), "");
}

TEST_F(X11Program, DeleteWindowEndsTheProgramWithStatusZero) {
  // After the whole sequence, so that an X error anywhere in it would show in the messages.
  ASSERT_EQ(Reach(Stage::kAfterSpace), "");
  session_.SendDeleteWindow(window_);
  EXPECT_TRUE(ExitsCleanly(program_, kPatience));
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

TEST(X11ProgramWithoutDisplay, EndsAtOnceWithAMessage) {
  const std::string unused = UnusedDisplayName();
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
