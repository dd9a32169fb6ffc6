// The program as a user meets it, under the real window system: pentagon-fractal.exe runs as
// a process of its own; the test types, clicks, resizes and closes its window from outside and
// reads back what the screen shows. The figure's pixels are predicted by our own rasterizer
// (figure_pixels.h), so a pass also means that Windows draws the figure's lines exactly as our
// rasterizer does.
//
// The program is started from the test's working directory (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/win32/figure_pixels.h"
#include "tests/support/win32/program_process.h"
#include "tests/support/win32/screen_pixels.h"

namespace win32_tests {
namespace {

using platform::Point;
using platform::Rect;

constexpr wchar_t kProgram[] = L"pentagon-fractal.exe";
constexpr SIZE kEnlarged{600, 560};  // shows the whole paint box and the whole button
constexpr Rect kButton = Rect::FromBounds(240, 520, 107, 32);  // as the layout places it
constexpr POINT kButtonCentre{(kButton.left + kButton.right) / 2,
                              (kButton.top + kButton.bottom) / 2};
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr DWORD kSettleTimeoutMs = 20000;
constexpr DWORD kPollMs = 100;

Rect ClientRect(SIZE size) {
  return {0, 0, size.cx, size.cy};
}

std::string Describe(const std::vector<Point>& points) {
  std::ostringstream out;
  for (std::size_t i = 0; i < std::min<std::size_t>(points.size(), 8); ++i) {
    out << " (" << points[i].x << ", " << points[i].y << ")";
  }
  return out.str();
}

// Compares the part of the paint box inside the client area with `expected`: those pixels
// black, every other one the window's background.
testing::AssertionResult Compare(const ClientPixels& pixels, const std::vector<Point>& expected) {
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  const Rect area = kPaintBox.Intersect({0, 0, pixels.width, pixels.height});
  std::vector<Point> black;
  std::vector<Point> other;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) {
      const COLORREF color = pixels.At({x, y});
      if (color == kBlack) {
        black.push_back({x, y});
      } else if (color != background) {
        other.push_back({x, y});
      }
    }
  }
  if (black == expected && other.empty()) return testing::AssertionSuccess();
  std::vector<Point> missing;
  std::vector<Point> extra;
  const auto by_row = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
  std::ranges::set_difference(expected, black, std::back_inserter(missing), by_row);
  std::ranges::set_difference(black, expected, std::back_inserter(extra), by_row);
  return testing::AssertionFailure()
         << expected.size() << " black pixels expected, " << black.size() << " shown; "
         << missing.size() << " missing:" << Describe(missing) << "; " << extra.size()
         << " extra:" << Describe(extra) << "; " << other.size()
         << " neither black nor background:" << Describe(other);
}

// Checks again and again until the check passes or the wait runs out: the screen catches up
// with the program's drawing only after a while.
template <class Check>
testing::AssertionResult Eventually(Check check) {
  testing::AssertionResult result = check();
  for (DWORD waited = 0; !result && waited < kSettleTimeoutMs; waited += kPollMs) {
    Sleep(kPollMs);
    result = check();
  }
  return result;
}

// The screen shows exactly `expected` in the paint box, in the end.
testing::AssertionResult ShowsInPaintBox(HWND window, const std::vector<Point>& expected) {
  return Eventually([&] { return Compare(CaptureClient(window), expected); });
}

// The whole client area shows the window's background, in the end.
testing::AssertionResult ShowsOnlyBackground(HWND window) {
  return Eventually([&]() -> testing::AssertionResult {
    const ClientPixels pixels = CaptureClient(window);
    const auto others = std::ranges::count_if(
        pixels.colors, [](COLORREF color) { return color != GetSysColor(COLOR_BTNFACE); });
    if (others == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << others << " pixels are not the button face colour";
  });
}

class ProgramWindowTest : public testing::Test {
 protected:
  RunningProgram program_{kProgram};
};

TEST_F(ProgramWindowTest, OpensAtItsPlaceInButtonFaceWithTheHiddenButtonFocused) {
  const HWND window = program_.Window();
  EXPECT_EQ(TextOf(window), L"Form1");
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 419);
  EXPECT_EQ(outer.top, 145);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);

  EXPECT_TRUE(ShowsOnlyBackground(window));

  const HWND focus = program_.FocusedControl();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(GetParent(focus), window);
  EXPECT_EQ(ClassOf(focus), L"Button");
  EXPECT_EQ(TextOf(focus), L"Fractal");
  RECT button;
  GetWindowRect(focus, &button);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ((Rect{button.left, button.top, button.right, button.bottom}), kButton);
}

TEST_F(ProgramWindowTest, ReturnDrawsOnlyThePartInView) {
  const std::vector<Point> in_view = ExpectedFigurePixels(ClientRect({320, 240}));
  program_.PressKey(VK_RETURN);
  EXPECT_TRUE(ShowsInPaintBox(program_.Window(), in_view));
  // What was out of view was never drawn: enlarged, the window shows background there.
  program_.ResizeClient(kEnlarged);
  EXPECT_TRUE(ShowsInPaintBox(program_.Window(), in_view));
}

TEST_F(ProgramWindowTest, ClickDrawsTheWholeFigureAsOurRasterizerDoes) {
  program_.ResizeClient(kEnlarged);
  ASSERT_TRUE(ShowsInPaintBox(program_.Window(), {}));
  const std::vector<Point> figure = ExpectedFigurePixels(ClientRect(kEnlarged));
  program_.ClickAt(kButtonCentre);
  EXPECT_TRUE(ShowsInPaintBox(program_.Window(), figure));
}

TEST_F(ProgramWindowTest, RepaintErasesAndSpaceDrawsAgain) {
  program_.ResizeClient(kEnlarged);
  program_.PressKey(VK_SPACE);
  ASSERT_TRUE(ShowsInPaintBox(program_.Window(), ExpectedFigurePixels(ClientRect(kEnlarged))));
  // Wine, like a composited Windows desktop, keeps a window's pixels itself, so covering and
  // uncovering it repaints nothing. Resizing does: Windows keeps what stays inside the smaller
  // window, and all that comes back into view is repainted in the background colour.
  constexpr SIZE kShrunk{300, 200};
  program_.ResizeClient(kShrunk);
  program_.ResizeClient(kEnlarged);
  EXPECT_TRUE(ShowsInPaintBox(program_.Window(), ExpectedFigurePixels(ClientRect(kShrunk))));
  program_.PressKey(VK_SPACE);
  EXPECT_TRUE(ShowsInPaintBox(program_.Window(), ExpectedFigurePixels(ClientRect(kEnlarged))));
}

// Tab and Shift+Tab go to the dialog manager, which moves the focus (here from the one button
// to itself) and picks the default button anew. The focused button must stay the default
// button, so that Return goes on clicking it.
struct FocusKeys {
  std::string name;
  std::vector<std::vector<WORD>> chords;
};

void PrintTo(const FocusKeys& keys, std::ostream* os) {
  *os << keys.name;
}

class ProgramWindowFocusKeysTest : public ProgramWindowTest,
                                   public testing::WithParamInterface<FocusKeys> {};

TEST_P(ProgramWindowFocusKeysTest, TheFocusedButtonStaysTheDefaultAndReturnDraws) {
  for (const std::vector<WORD>& chord : GetParam().chords) program_.PressChord(chord);
  program_.PressKey(VK_RETURN);
  EXPECT_TRUE(ShowsInPaintBox(program_.Window(), ExpectedFigurePixels(ClientRect({320, 240}))));
  // Looked at once the drawing shows, when the program has surely handled the keys before it.
  const HWND focus = program_.FocusedControl();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(TextOf(focus), L"Fractal");
  EXPECT_EQ(GetWindowLongW(focus, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

INSTANTIATE_TEST_SUITE_P(Keys, ProgramWindowFocusKeysTest,
                         testing::Values(FocusKeys{"Tab", {{VK_TAB}}},
                                         FocusKeys{"ShiftTab", {{VK_SHIFT, VK_TAB}}},
                                         FocusKeys{"TabTwice", {{VK_TAB}, {VK_TAB}}}),
                         [](const auto& test) { return test.param.name; });

TEST_F(ProgramWindowTest, ClosingEndsTheProgram) {
  const HWND window = program_.Window();
  program_.Close();
  EXPECT_EQ(program_.WaitForExit(kSettleTimeoutMs), DWORD{0});
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace win32_tests
