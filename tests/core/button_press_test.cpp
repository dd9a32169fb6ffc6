// The button's press logic, step by step: which steps click, and the look the button asks its
// window to show after each one. A press by Space or by the mouse clicks on its release (the
// mouse's only inside the button); Return clicks at once; losing the focus ends a press without
// a click.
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

constexpr Rect kButton = Rect::FromBounds(10, 10, 60, 25);
constexpr Rect kOtherButton = Rect::FromBounds(10, 50, 60, 25);
constexpr Point kInside{40, 22};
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
};

struct Expected {
  Step step;
  int clicks;  // of the button, since the start
  bool pressed;
  bool focused;
};

struct PressCase {
  std::string name;
  std::vector<Expected> steps;
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

using enum Step;
constexpr bool kDown = true;
constexpr bool kUp = false;
constexpr bool kFocused = true;
constexpr bool kUnfocused = false;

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

class ButtonPress : public testing::TestWithParam<PressCase> {
 protected:
  ButtonPress() {
    button_.SetTabOrder(0);
    other_button_.SetTabOrder(1);
    button_.SetOnClick([this](TObject* sender) {
      EXPECT_EQ(sender, &button_);
      ++clicks_;
    });
    form_.Show();
  }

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
        return form.SetActiveControl(&other_button_);
      case kFocusBack:
        return form.SetActiveControl(&button_);
    }
  }

  platform::ButtonLook Look() { return form_.Screen().WindowOf(button_.Handle()).look; }

  testing_support::HeadlessForm form_{{120, 90}};
  TButton& button_ = form_.Add<TButton>(kButton);
  TButton& other_button_ = form_.Add<TButton>(kOtherButton);
  int clicks_ = 0;
};

TEST_P(ButtonPress, ClicksAndLooksAsEachStepRequires) {
  ASSERT_EQ(form_.Form().ActiveControl(), &button_) << "first in tab order";
  EXPECT_EQ(Look(), (platform::ButtonLook{.pressed = false, .focused = true}));
  int index = 0;
  for (const Expected& expected : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    Take(expected.step);
    EXPECT_EQ(clicks_, expected.clicks);
    EXPECT_EQ(Look().pressed, expected.pressed);
    EXPECT_EQ(Look().focused, expected.focused);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, ButtonPress, testing::ValuesIn(kPressCases),
                         [](const auto& test) { return test.param.name; });

}  // namespace
