// The native windows of nested controls: each destroyed once, the innermost first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/button.h"
#include "platform/core/form.h"
#include "platform/core/widget_set.h"
#include "platform/headless/headless_backend.h"

namespace {

// A control that holds others, with a native window of its own (the headless backend's
// button window serves as one).
class TTestPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool AcceptsControls() const override { return true; }

 protected:
  platform::Handle CreateWindowHandle() override {
    return WidgetSet().CreateButton({.form = Parent()->Handle(), .caption = "", .bounds = {}});
  }
};

TEST(WindowLife, NestedWindowsAreDestroyedOnceInnermostFirst) {
  for (int panels = 0; panels <= 3; ++panels) {
    // Named in the messages rather than with SCOPED_TRACE, whose per-thread trace starts a
    // watcher thread on Windows that Wine now and then crashes on at process exit.
    const std::string around = std::to_string(panels) + " panels around the button";
    platform::HeadlessBackend backend({});
    const TWidgetSetScope widget_set(backend);
    auto form = std::make_unique<TForm>(nullptr);

    std::vector<TWinControl*> chain{form.get()};  // outermost first
    for (int i = 0; i < panels; ++i) {
      auto* panel = new TTestPanel(form.get());
      panel->SetParent(chain.back());
      chain.push_back(panel);
    }
    auto* button = new TButton(form.get());
    button->SetParent(chain.back());
    chain.push_back(button);
    form->HandleNeeded();

    std::vector<platform::Handle> innermost_first;
    for (auto control = chain.rbegin(); control != chain.rend(); ++control) {
      ASSERT_TRUE((*control)->HandleAllocated()) << around;
      innermost_first.push_back((*control)->Handle());
    }
    form.reset();
    EXPECT_EQ(backend.DestroyedWindows(), innermost_first) << around;
    EXPECT_EQ(backend.WindowFaults(), std::vector<std::string>{}) << around;
  }
}

}  // namespace
