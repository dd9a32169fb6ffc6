// The button's press logic, step by step: which steps click, and the look the button asks its
// window to show after each one. A press by Space or by the mouse clicks on its release (the
// mouse's only inside the button); Return clicks at once; losing the focus, or the window
// losing it, ends a press without a click. A mouse press looks pressed only while the pointer
// is over the button; the pointer over it makes it hot.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/button.h"
#include "tests/core/headless_form.h"

namespace {

using platform::Key;
using platform::Point;
using platform::Rect;

// FromBounds takes left, top, width and height, so this button spans x 10 to 70 and y 10 to 35,
// and the other one, 40 lower, spans y 50 to 75. The two don't overlap, so a point is over at most
// one of them.
constexpr Rect kButton = Rect::FromBounds(10, 10, 60, 25);
constexpr Rect kOtherButton = Rect::FromBounds(10, 50, 60, 25);
constexpr Point kInside{40, 22};
// At x = 100 this is right of both buttons, whose right edge is 70, but still within the form's
// 120 x 90 client area. A move here leaves the button without leaving the form, which is a step of
// its own.
constexpr Point kOutside{100, 22};

enum class Step {
  kSpaceDown,
  kSpaceUp,
  kReturnDown,
  kReturnUp,
  kMouseDownInside,
  kMouseUpInside,
  kMouseUpOutside,
  kFocusToOtherButton,
  kFocusBack,
  kMouseMoveInside,
  kMouseMoveOutside,
  kMouseLeavesForm,
  kWindowDeactivated,
  kWindowActivated,
};

struct Expected {
  Step step;
  // A running total, not the clicks of this step: two full Space presses read 0, 1, 1, 2.
  int clicks;  // of the button, since the start
  bool pressed;
  bool focused;
};

struct PressCase {
  std::string name;
  std::vector<Expected> steps;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

using enum Step;
constexpr bool kDown = true;
constexpr bool kUp = false;
constexpr bool kFocused = true;
constexpr bool kUnfocused = false;

// Each case runs on a new fixture, so it starts with the button focused, nothing pressed and no
// clicks. Several cases go on after the interrupted press: the late release must not click, and
// where a new press follows, it must click once, which shows that no state of the old press is
// left behind.
const PressCase kPressCases[] = {
    {"SpaceClicksOnRelease",
     {{kSpaceDown, 0, kDown, kFocused},
      {kSpaceUp, 1, kUp, kFocused},
      {kSpaceDown, 1, kDown, kFocused},
      {kSpaceUp, 2, kUp, kFocused}}},
    {"SpaceReleaseWithoutPressDoesNotClick", {{kSpaceUp, 0, kUp, kFocused}}},
    {"ReturnClicksAtOnce",
     {{kReturnDown, 1, kUp, kFocused},
      {kReturnUp, 1, kUp, kFocused},
      {kReturnDown, 2, kUp, kFocused}}},
    {"MouseReleaseInsideClicks",
     {{kMouseDownInside, 0, kDown, kFocused}, {kMouseUpInside, 1, kUp, kFocused}}},
    {"MouseReleaseOutsideDoesNotClick",
     {{kMouseDownInside, 0, kDown, kFocused},
      {kMouseUpOutside, 0, kUp, kFocused},
      {kMouseUpInside, 0, kUp, kFocused}}},
    {"MousePressTakesTheFocus",
     {{kFocusToOtherButton, 0, kUp, kUnfocused},
      {kMouseDownInside, 0, kDown, kFocused},
      {kMouseUpInside, 1, kUp, kFocused}}},
    {"FocusLostWhileSpaceIsDown",
     {{kSpaceDown, 0, kDown, kFocused},
      {kFocusToOtherButton, 0, kUp, kUnfocused},
      {kFocusBack, 0, kUp, kFocused},
      {kSpaceUp, 0, kUp, kFocused},
      {kSpaceDown, 0, kDown, kFocused},
      {kSpaceUp, 1, kUp, kFocused}}},
    {"FocusLostWhileTheMouseIsDown",
     {{kMouseDownInside, 0, kDown, kFocused},
      {kFocusToOtherButton, 0, kUp, kUnfocused},
      {kMouseUpInside, 0, kUp, kUnfocused},
      {kMouseDownInside, 0, kDown, kFocused},
      {kMouseUpInside, 1, kUp, kFocused}}},
    {"FocusLostAndRegainedWhileTheMouseIsDown",
     {{kMouseDownInside, 0, kDown, kFocused},
      {kFocusToOtherButton, 0, kUp, kUnfocused},
      {kFocusBack, 0, kUp, kFocused},
      {kMouseUpInside, 0, kUp, kFocused}}},
};

// Shared by the two parameterised suites below, which differ only in the type of their cases; the
// steps, the controls and the click count are the same for both.
template <class Case>
class ButtonFixture : public testing::TestWithParam<Case> {
 protected:
  ButtonFixture() {
    // The tab order has to be set before Show, which gives the focus to the first control in that
    // order; the tests rely on that being this button.
    button_.SetTabOrder(0);
    other_button_.SetTabOrder(1);
    button_.SetOnClick([this](TObject* sender) {
      EXPECT_EQ(sender, &button_);
      ++clicks_;
    });
    form_.Show();
  }

  // Plays one step by calling the form's own handlers, so the form decides which control a key or
  // a pointer position concerns. The switch has no default, which lets compilers warn when a new
  // Step is not handled.
  void Take(Step step) {
    TForm& form = form_.Form();
    switch (step) {
      case kSpaceDown:
        return form.HandleKey(Key::kSpace, true);
      case kSpaceUp:
        return form.HandleKey(Key::kSpace, false);
      case kReturnDown:
        return form.HandleKey(Key::kReturn, true);
      case kReturnUp:
        return form.HandleKey(Key::kReturn, false);
      case kMouseDownInside:
        return form.HandleMouseDown(kInside);
      case kMouseUpInside:
        return form.HandleMouseUp(kInside);
      case kMouseUpOutside:
        return form.HandleMouseUp(kOutside);
      case kFocusToOtherButton:
        // Moves the focus directly, with no key or mouse event, so a press can be interrupted
        // while its key or mouse button is still down.
        return form.SetActiveControl(&other_button_);
      case kFocusBack:
        return form.SetActiveControl(&button_);
      case kMouseMoveInside:
        return form.HandleMouseMove(kInside);
      case kMouseMoveOutside:
        return form.HandleMouseMove(kOutside);
      case kMouseLeavesForm:
        return form.HandleMouseLeave();
      case kWindowDeactivated:
        return form.HandleActivation(false);
      case kWindowActivated:
        return form.HandleActivation(true);
    }
  }

  // Reads the look afresh from the button's window on the headless screen, so it shows what
  // reached the window and not the button's own state. It needs the window, and therefore Show,
  // first.
  platform::ButtonLook Look() { return form_.Screen().WindowOf(button_.Handle()).look; }

  // Must stay declared before the two references: members are initialised in declaration order,
  // and Add needs the finished form. The form owns both buttons, so the references are good only
  // as long as it lives.
  testing_support::HeadlessForm form_{{120, 90}};
  TButton& button_ = form_.Add<TButton>(kButton);
  TButton& other_button_ = form_.Add<TButton>(kOtherButton);
  int clicks_ = 0;
};

using ButtonPress = ButtonFixture<PressCase>;

TEST_P(ButtonPress, ClicksAndLooksAsEachStepRequires) {
  ASSERT_EQ(form_.Form().ActiveControl(), &button_) << "first in tab order";
  // Compares the whole look, while the steps below check only pressed and focused. The form has
  // not been told that it is active here, so focused doesn't depend on the window having the
  // keyboard.
  EXPECT_EQ(Look(), (platform::ButtonLook{.pressed = false, .focused = true}));
  int index = 0;
  for (const Expected& expected : GetParam().steps) {
    const std::string step = "step " + std::to_string(index++);
    Take(expected.step);
    EXPECT_EQ(clicks_, expected.clicks) << step;
    EXPECT_EQ(Look().pressed, expected.pressed) << step;
    EXPECT_EQ(Look().focused, expected.focused) << step;
  }
}

// The case's name becomes the last part of the test's name, so it must be unique in the table and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Steps, ButtonPress, testing::ValuesIn(kPressCases),
                         [](const auto& test) { return test.param.name; });

// The whole look, in a window that has the keyboard from the start.
struct LookStep {
  Step step;
  int clicks;
  platform::ButtonLook look;
};

struct LookCase {
  std::string name;
  std::vector<LookStep> steps;
};

void PrintTo(const LookCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr platform::ButtonLook kResting{.focused = true, .window_active = true};
constexpr platform::ButtonLook kHot{.focused = true, .hot = true, .window_active = true};
constexpr platform::ButtonLook kPressedHot{
    .pressed = true, .focused = true, .hot = true, .window_active = true};
// Still focused: the button stays the form's active control while the window is without the
// keyboard.
constexpr platform::ButtonLook kInactive{.focused = true};
constexpr platform::ButtonLook kInactiveHot{.focused = true, .hot = true};

// In the drag cases, moving back over the button gives kPressedHot without a second mouse down, so
// the press is held while the pointer is away, even off the form. After a release outside, the
// same move gives only kHot. In an inactive window hot still follows the pointer, but the ended
// press doesn't come back.
const LookCase kLookCases[] = {
    {"PointerOverTheButtonMakesItHot",
     {{kMouseMoveOutside, 0, kResting},
      {kMouseMoveInside, 0, kHot},
      {kMouseMoveOutside, 0, kResting},
      {kMouseMoveInside, 0, kHot},
      {kMouseLeavesForm, 0, kResting}}},
    {"DraggedOffThePressLooksRaisedAndBackPressed",
     {{kMouseMoveInside, 0, kHot},
      {kMouseDownInside, 0, kPressedHot},
      {kMouseMoveOutside, 0, kResting},
      {kMouseLeavesForm, 0, kResting},
      {kMouseMoveInside, 0, kPressedHot},
      {kMouseMoveOutside, 0, kResting},
      {kMouseUpOutside, 0, kResting},
      {kMouseMoveInside, 0, kHot}}},
    {"DraggedOffAndBackClicks",
     {{kMouseDownInside, 0, kPressedHot},
      {kMouseMoveOutside, 0, kResting},
      {kMouseMoveInside, 0, kPressedHot},
      {kMouseUpInside, 1, kHot}}},
    {"WindowLosingTheKeyboardWhileSpaceIsDown",
     {{kSpaceDown, 0, {.pressed = true, .focused = true, .window_active = true}},
      {kWindowDeactivated, 0, kInactive},
      {kSpaceUp, 0, kInactive},
      {kWindowActivated, 0, kResting},
      {kSpaceDown, 0, {.pressed = true, .focused = true, .window_active = true}},
      {kSpaceUp, 1, kResting}}},
    {"WindowLosingTheKeyboardWhileTheMouseIsDown",
     {{kMouseDownInside, 0, kPressedHot},
      {kWindowDeactivated, 0, kInactiveHot},
      {kMouseMoveOutside, 0, kInactive},
      {kMouseMoveInside, 0, kInactiveHot},
      {kMouseUpInside, 0, kInactiveHot}}},
};

using ButtonLookSteps = ButtonFixture<LookCase>;

TEST_P(ButtonLookSteps, FollowsThePointerPressesAndWindow) {
  // Makes window_active true before the first step, as every case in the table expects; the
  // fixture only shows the form.
  form_.Form().HandleActivation(true);
  EXPECT_EQ(Look(), kResting);
  int index = 0;
  for (const LookStep& expected : GetParam().steps) {
    const std::string step = "step " + std::to_string(index++);
    Take(expected.step);
    EXPECT_EQ(clicks_, expected.clicks) << step;
    const platform::ButtonLook look = Look();
    // Member by member, so that a failure names the part of the look that is wrong.
    EXPECT_EQ(look.pressed, expected.look.pressed) << step;
    EXPECT_EQ(look.focused, expected.look.focused) << step;
    EXPECT_EQ(look.hot, expected.look.hot) << step;
    EXPECT_EQ(look.window_active, expected.look.window_active) << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, ButtonLookSteps, testing::ValuesIn(kLookCases),
                         [](const auto& test) { return test.param.name; });

// A press dragged onto another button and released there: while the press holds the pointer
// the other button stays as it is, and from the release on it is the one under the pointer.
TEST(ButtonRelease, OverAnotherButtonMakesThatOneHot) {
  testing_support::HeadlessForm form({120, 90});
  TButton& button = form.Add<TButton>(kButton);
  TButton& other = form.Add<TButton>(kOtherButton);
  form.Show();
  TForm& core = form.Form();
  core.HandleActivation(true);
  const auto hot = [&form](const TButton& b) {
    return form.Screen().WindowOf(b.Handle()).look.hot;
  };
  // Within the other button, which spans x 10 to 70 and y 50 to 75.
  constexpr Point kOnOther{40, 62};
  core.HandleMouseDown(kInside);
  core.HandleMouseMove(kOnOther);
  EXPECT_FALSE(hot(other)) << "while the press holds the pointer";
  // No move follows the release, so the release itself has to pass hot on to the button under its
  // point.
  core.HandleMouseUp(kOnOther);
  EXPECT_TRUE(hot(other)) << "after the release over it";
  EXPECT_FALSE(hot(button));
}

}  // namespace
