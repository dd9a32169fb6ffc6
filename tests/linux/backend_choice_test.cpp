// The choice between Wayland and X11: the platform setting's values, the fall-back to X11, and
// the one message naming both reasons when neither window system answers. The backends are
// stand-ins that succeed or fail as each case says.
#include "platform/linux/backend_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/headless/headless_backend.h"

namespace platform {
namespace {

// An unset variable (null) and an empty one both give nullopt, which leaves the choice to
// ChooseBackend. Each window system is taken in two spellings, all lower case and with a capital
// first letter.
TEST(ForcedWindowSystem, ReadsTheSettingsValues) {
  struct Case {
    const char* value;
    std::optional<WindowSystem> forced;
  };
  const Case cases[] = {{nullptr, std::nullopt},
                        {"", std::nullopt},
                        {"wayland", WindowSystem::kWayland},
                        {"Wayland", WindowSystem::kWayland},
                        {"x11", WindowSystem::kX11},
                        {"X11", WindowSystem::kX11}};
  for (const Case& c : cases) {
    // The value can be null here, so the message prints "unset" in its place.
    EXPECT_EQ(ForcedWindowSystem(c.value), c.forced) << (c.value != nullptr ? c.value : "unset");
  }
}

TEST(ForcedWindowSystem, RefusesAnyOtherValueNamingIt) {
  // Near misses: a list of both names, a trailing blank, which shows that the value is not
  // trimmed, a longer name that begins with an accepted one, and a backend that exists but is not
  // a choice.
  for (const char* value : {"xcb", "wayland,x11", "x11 ", "wayland-1", "headless"}) {
    try {
      ForcedWindowSystem(value);
      // Reached only when nothing was thrown; without it an accepted value would pass the test
      // unnoticed.
      ADD_FAILURE() << value << " was taken";
    } catch (const EBackendError& error) {
      // The whole text is compared. The quotes around the value make the trailing blank of "x11 "
      // visible to the user.
      EXPECT_EQ(std::string(error.what()), std::string("PENTAGON_FRACTAL_BACKEND is \"") + value +
                                               "\": it must be wayland or x11");
    }
  }
}

// A window system's stand-in: makes a backend, or fails with `failure`, and counts its calls.
struct StandIn {
  // Without a value the factory succeeds; with one it throws this text as an EBackendError.
  std::optional<std::string> failure;
  int calls = 0;
  // Not owned: the address of the backend made last, kept only to compare with what ChooseBackend
  // returns.
  const Backend* made = nullptr;

  // The function returned holds a pointer to this object, so the StandIn must outlive it and stay
  // where it is.
  BackendFactory Factory() {
    return [this]() -> std::unique_ptr<Backend> {
      // Counted before the failure is thrown, so a failed attempt counts as a call too.
      ++calls;
      if (failure) throw EBackendError(*failure);
      auto backend = std::make_unique<HeadlessBackend>(std::span<const EmbeddedResource>{});
      // Taken before the return moves ownership into a pointer to the base class.
      made = backend.get();
      return backend;
    };
  }
};

// When both reasons are joined, the part after the colon goes into parentheses: "no X display:
// DISPLAY is not set" becomes "no X display (DISPLAY is not set)". With a forced window system the
// text arrives unchanged.
constexpr char kNoCompositor[] = "no Wayland compositor: nothing answers at /run/user/7/wayland-0";
constexpr char kNoDisplay[] = "no X display: DISPLAY is not set";

struct Choice {
  const char* name;
  std::optional<WindowSystem> forced;
  bool wayland_answers;
  bool x11_answers;
  std::optional<WindowSystem> chosen;  // nullopt: it throws `message`
  // The call counts show that X11 is not tried once Wayland has answered, and that forcing one
  // window system leaves the other untouched even when the forced one fails.
  int wayland_calls;
  int x11_calls;
  const char* message;
};

TEST(ChooseBackend, TakesWaylandThenX11AndNamesBothWhenNeitherAnswers) {
  const Choice choices[] = {
      {"both answer", std::nullopt, true, true, WindowSystem::kWayland, 1, 0, ""},
      {"only X11 answers", std::nullopt, false, true, WindowSystem::kX11, 1, 1, ""},
      {"only Wayland answers", std::nullopt, true, false, WindowSystem::kWayland, 1, 0, ""},
      {"neither answers", std::nullopt, false, false, std::nullopt, 1, 1,
       "no Wayland compositor (nothing answers at /run/user/7/wayland-0) and no X display "
       "(DISPLAY is not set)"},
      {"X11 forced, both answer", WindowSystem::kX11, true, true, WindowSystem::kX11, 0, 1, ""},
      {"X11 forced, only Wayland answers", WindowSystem::kX11, true, false, std::nullopt, 0, 1,
       kNoDisplay},
      {"Wayland forced, both answer", WindowSystem::kWayland, true, true, WindowSystem::kWayland, 1,
       0, ""},
      {"Wayland forced, only X11 answers", WindowSystem::kWayland, false, true, std::nullopt, 1, 0,
       kNoCompositor},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.name);
    // The conditional yields an optional of a C string, which then converts to the optional string
    // of `failure`.
    StandIn wayland{.failure = c.wayland_answers ? std::nullopt : std::optional(kNoCompositor)};
    StandIn x11{.failure = c.x11_answers ? std::nullopt : std::optional(kNoDisplay)};
    std::unique_ptr<Backend> backend;
    std::string message;
    try {
      backend = ChooseBackend(c.forced, wayland.Factory(), x11.Factory());
    } catch (const EBackendError& error) {
      message = error.what();
    }
    // Checked before the cases part ways, so the counts hold for failures as well.
    EXPECT_EQ(wayland.calls, c.wayland_calls);
    EXPECT_EQ(x11.calls, c.x11_calls);
    if (!c.chosen) {
      EXPECT_EQ(backend, nullptr);
      EXPECT_EQ(message, c.message);
      continue;
    }
    ASSERT_NE(backend, nullptr) << message;
    EXPECT_EQ(backend.get(), *c.chosen == WindowSystem::kWayland ? wayland.made : x11.made);
  }
}

// A message that does not begin as the backends' usual ones is kept whole.
TEST(ChooseBackend, KeepsOtherReasonsWhole) {
  // Neither text begins with its window system's usual "no ...: " opening, so nothing is cut off
  // and each goes into the parentheses complete.
  StandIn wayland{.failure = std::string("cannot load libwayland-client.so.0: not found")};
  StandIn x11{.failure = std::string("cannot open display \":5\"")};
  try {
    ChooseBackend(std::nullopt, wayland.Factory(), x11.Factory());
    ADD_FAILURE() << "a backend was made";
  } catch (const EBackendError& error) {
    EXPECT_STREQ(error.what(),
                 "no Wayland compositor (cannot load libwayland-client.so.0: not found) and no X "
                 "display (cannot open display \":5\")");
  }
}

}  // namespace
}  // namespace platform
