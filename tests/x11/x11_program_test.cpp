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

#include "tests/x11/headless_reference.h"
#include "tests/x11/program_process.h"
#include "tests/x11/x_session.h"
#include "tests/x11/xvfb_server.h"

namespace x11_tests {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Size;

constexpr char kProgram[] = PENTAGON_FRACTAL_PROGRAM;
// Only ever waited for in full when something is wrong.
constexpr auto kPatience = 10s;

constexpr Point kClientOrigin{419, 145};
constexpr Rgb kButtonFace{240, 240, 240};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kDarkShadow{105, 105, 105};
constexpr Rgb kLight{227, 227, 227};
constexpr Rgb kShadow{160, 160, 160};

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

Rgb ButtonPixel(const Image& image, Point in_button) {
  return image.At({kButton.left + in_button.x, kButton.top + in_button.y});
}

bool ButtonRaised(const Image& image) {
  return image.size == kEnlargedClient && ButtonPixel(image, {0, 0}) == kWhite;
}

bool ButtonSunken(const Image& image) {
  return image.size == kEnlargedClient && ButtonPixel(image, {0, 0}) == kDarkShadow;
}

class X11ProgramSequence : public testing::Test {
 protected:
  struct Run {
    ReferenceSequence reference = RunReferenceSequence();
    XvfbServer server;
    XSession session{server.display_name()};
    ProgramProcess program{kProgram, server.display_name()};
    WindowId window = session.WaitForWindowOf(program.pid(), kPatience);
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
  static Image AwaitButton(bool (*look)(const Image&)) {
    return run_->session.CaptureWhen(run_->window, look, kPatience);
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
  ASSERT_EQ(protocols.size(), 1U);
  EXPECT_EQ(session.AtomName(protocols[0]), "WM_DELETE_WINDOW");
  EXPECT_EQ(session.ItemsProperty(window, "_NET_WM_PID"),
            std::vector<unsigned long>{static_cast<unsigned long>(run_->program.pid())});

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

TEST_F(X11ProgramSequence, ButtonIsRaisedWithCentredCaptionAndFocusRectangle) {
  const Image picture = AwaitButton(ButtonRaised);
  ASSERT_TRUE(ButtonRaised(picture));
  const Size size{kButton.Width(), kButton.Height()};
  EXPECT_EQ(ButtonPixel(picture, {size.width - 1, size.height - 1}), kDarkShadow);
  EXPECT_EQ(ButtonPixel(picture, {1, 1}), kLight);
  EXPECT_EQ(ButtonPixel(picture, {size.width - 2, size.height - 2}), kShadow);
  // The focus rectangle: every other pixel, four pixels in.
  EXPECT_EQ(ButtonPixel(picture, {4, 4}), kBlack);
  EXPECT_EQ(ButtonPixel(picture, {5, 4}), kButtonFace);
  EXPECT_EQ(ButtonPixel(picture, {6, 4}), kBlack);
  EXPECT_EQ(ButtonPixel(picture, {4, 6}), kBlack);

  // The caption's ink, inside the focus rectangle.
  Rect ink{size.width, size.height, 0, 0};
  int ink_pixels = 0;
  for (std::int32_t y = 5; y < size.height - 5; ++y) {
    for (std::int32_t x = 5; x < size.width - 5; ++x) {
      if (ButtonPixel(picture, {x, y}) == kButtonFace) continue;
      ++ink_pixels;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
             std::max(ink.bottom, y + 1)};
    }
  }
  ASSERT_GT(ink_pixels, 30) << "no caption";
  EXPECT_NEAR(ink.left + ink.right, size.width, 4) << "centred across";
  EXPECT_NEAR(ink.top + ink.bottom, size.height, 6) << "centred down";
  EXPECT_GE(ink.Height(), 7) << "a 9-point font";
  EXPECT_LE(ink.Height(), 16) << "a 9-point font";
}

TEST_F(X11ProgramSequence, MouseClickDrawsTheWholeFigure) {
  XSession& session = run_->session;
  session.MovePointer(OnScreen(kButtonCentre));
  session.PressLeftButton();
  EXPECT_TRUE(ButtonSunken(AwaitButton(ButtonSunken))) << "sunken while pressed";
  EXPECT_EQ(Differences(session.Capture(run_->window), run_->reference.after_enlarge), "")
      << "nothing drawn before the release";
  session.ReleaseLeftButton();
  EXPECT_EQ(AwaitPicture(run_->reference.after_click), "");
  EXPECT_TRUE(ButtonRaised(AwaitButton(ButtonRaised)));
}

TEST_F(X11ProgramSequence, UnmapAndMapErase) {
  XSession& session = run_->session;
  session.Unmap(run_->window);
  session.Map(run_->window);
  session.SetFocus(run_->window);  // as a window manager does on restoring a window
  EXPECT_EQ(AwaitPicture(run_->reference.after_restore), "");
  EXPECT_TRUE(ButtonRaised(AwaitButton(ButtonRaised))) << "the button is painted again";
}

TEST_F(X11ProgramSequence, ReleaseOutsideTheButtonDoesNotClick) {
  XSession& session = run_->session;
  for (int press = 0; press < 2; ++press) {
    session.MovePointer(OnScreen(kButtonCentre));
    session.PressLeftButton();
    ASSERT_TRUE(ButtonSunken(AwaitButton(ButtonSunken)));
    // The program handles events in order and sends each one's drawing before the next: the
    // second press showing means the first release has been handled, drawing and all.
    EXPECT_EQ(Differences(session.Capture(run_->window), run_->reference.after_restore), "");
    session.MovePointer(OnScreen(Point{kButtonCentre.x, kButton.bottom + 10}));
    session.ReleaseLeftButton();
    ASSERT_TRUE(ButtonRaised(AwaitButton(ButtonRaised)));
  }
}

TEST_F(X11ProgramSequence, SpaceDrawsTheFigureAgainIdenticallyOnRelease) {
  XSession& session = run_->session;
  // With the pointer in the button, X reports the key from the button's window.
  session.MovePointer(OnScreen(kButtonCentre));
  session.PressKey("space");
  EXPECT_TRUE(ButtonSunken(AwaitButton(ButtonSunken))) << "sunken while Space is down";
  EXPECT_EQ(Differences(session.Capture(run_->window), run_->reference.after_restore), "");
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

TEST(X11ProgramServerLoss, EndsWithinASecondWithAMessage) {
  XvfbServer server;
  ProgramProcess program(kProgram, server.display_name());
  {
    XSession session(server.display_name());  // closed before its server goes
    ASSERT_NE(session.WaitForWindowOf(program.pid(), kPatience), 0U);
  }
  server.Kill();
  const std::optional<ProgramEnd> end = program.WaitForEnd(1s);
  ASSERT_TRUE(end.has_value()) << "still running a second after the server died";
  EXPECT_TRUE(end->exited) << "ended by signal " << end->status;
  EXPECT_NE(end->status, 0);
  EXPECT_EQ(program.Errors(), "pentagon-fractal: lost the connection to the X server on \"" +
                                  server.display_name() + "\"\n");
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
    ProgramProcess program(kProgram, c.display);
    const std::optional<ProgramEnd> end = program.WaitForEnd(kPatience);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_NE(end->status, 0);
    EXPECT_EQ(program.Errors(), c.message);
  }
}

}  // namespace
}  // namespace x11_tests
