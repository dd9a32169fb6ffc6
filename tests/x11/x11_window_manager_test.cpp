// The program under a real window manager, openbox, started by the test on its own Xvfb: what
// the manager reads from the window (icon, hints, group, leader, command, locale), the focus
// it gives or withholds, its ping, and closing through it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/program_command.h"
#include "tests/x11/program_exit.h"

namespace x11_tests {
namespace {

using namespace std::chrono_literals;

constexpr char kOpenbox[] = PENTAGON_FRACTAL_OPENBOX;
constexpr char kWindowClass[] = PENTAGON_FRACTAL_WINDOW_CLASS;
constexpr auto kPatience = 10s;

// ICCCM 4.1.2.4: the fields of WM_HINTS, in order, and its flags.
enum WmHintsField {
  kFlags,
  kInput,
  kInitialState,
  kIconPixmap,
  kIconWindow,
  kIconX,
  kIconY,
  kIconMask,
  kWindowGroup,
  kWmHintsFields
};
constexpr unsigned long kIconPixmapHint = 1 << 2;
constexpr unsigned long kIconMaskHint = 1 << 5;
constexpr unsigned long kWindowGroupHint = 1 << 6;

// A folder of the test's own for openbox's configuration and its sign of being ready.
struct OpenboxFiles {
  explicit OpenboxFiles(bool focus_new)
      : folder(std::filesystem::temp_directory_path() /
               ("pentagon-fractal-openbox-" + std::to_string(getpid()))),
        config(folder / "rc.xml"),
        ready(folder / "ready") {
    std::filesystem::create_directories(folder);
    std::filesystem::remove(ready);
    // The rest of openbox's settings keep their defaults.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                             "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                             "  <focus><focusNew>"
                          << (focus_new ? "yes" : "no")
                          << "</focusNew><followMouse>no</followMouse></focus>\n"
                             "</openbox_config>\n";
  }
  ~OpenboxFiles() { std::filesystem::remove_all(folder); }
  OpenboxFiles(const OpenboxFiles&) = delete;
  OpenboxFiles& operator=(const OpenboxFiles&) = delete;

  std::filesystem::path folder;
  std::filesystem::path config;
  std::filesystem::path ready;
};

bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Xvfb with openbox running on it, and the test's connection. Openbox sets
// _NET_SUPPORTING_WM_CHECK before it is ready to manage windows (a window mapped then stays
// unmapped); the command it runs once it has started, --startup, is the sign that it is.
struct Desktop {
  explicit Desktop(bool focus_new)
      : files(focus_new),
        openbox({kOpenbox}, server.DisplayName(),
                {.arguments = {"--sm-disable", "--config-file", files.config.string(), "--startup",
                               "touch " + files.ready.string()},
                 .environment = {}}) {
    if (!WaitForFile(files.ready, kPatience) || !session.WaitForWindowManager(kPatience)) {
      throw std::runtime_error("openbox did not start: " + openbox.Errors());
    }
  }

  XvfbServer server;
  XSession session{server.DisplayName()};
  OpenboxFiles files;
  ProgramProcess openbox;
};

// The pixels of one image of _NET_WM_ICON (width, height, then 0xAARRGGBB per pixel).
std::vector<unsigned long> IconImageOf(const std::vector<unsigned long>& icon, unsigned long size) {
  for (std::size_t i = 0; i + 1 < icon.size(); i += 2 + icon[i] * icon[i + 1]) {
    if (icon[i] == size && icon[i + 1] == size && i + 2 + size * size <= icon.size()) {
      return {icon.begin() + static_cast<std::ptrdiff_t>(i + 2),
              icon.begin() + static_cast<std::ptrdiff_t>(i + 2 + size * size)};
    }
  }
  return {};
}

TEST(X11WindowManager, FocusGoesToTheNewWindowOnlyIfTheManagerGivesIt) {
  const struct { bool focus_new; } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus_new ? "focusNew yes" : "focusNew no");
    Desktop desktop(c.focus_new);
    XSession& session = desktop.session;
    const WindowId other = session.CreateManagedWindow(platform::Rect::FromBounds(20, 20, 100, 80));
    session.SetFocus(other);
    ASSERT_TRUE(session.WaitForFocus(other, kPatience));

    ProgramProcess program(ProgramCommand(), desktop.server.DisplayName());
    const WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
    ASSERT_NE(window, 0U) << "the program's window did not show";
    // Answered, the program has handled its window's mapping and whatever it does then.
    ASSERT_TRUE(session.Ping(window, kPatience));
    if (c.focus_new) {
      EXPECT_TRUE(session.WaitForFocus(window, kPatience)) << "openbox gives the new window focus";
    } else {
      EXPECT_TRUE(session.WaitForFocus(other, 0ms)) << "the other window keeps the keyboard";
    }
  }
}

TEST(X11WindowManager, WindowCarriesItsIconGroupLeaderCommandAndLocale) {
  Desktop desktop(true);
  XSession& session = desktop.session;
  ProgramProcess program(
      ProgramCommand(), desktop.server.DisplayName(),
      {.arguments = {}, .environment = {"LC_ALL", "LC_CTYPE=fr_FR.UTF-8", "LANG=de_DE.UTF-8"}});
  const WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
  ASSERT_NE(window, 0U) << "the program's window did not show";

  const std::string wm_class = session.BytesProperty(window, "WM_CLASS");
  EXPECT_EQ(wm_class, std::string("pentagon-fractal\0", 17) + kWindowClass + '\0');
  EXPECT_EQ(session.BytesProperty(window, "_NET_WM_ICON_NAME"), "Form1");
  EXPECT_EQ(session.PropertyType(window, "_NET_WM_ICON_NAME"), "UTF8_STRING");
  EXPECT_EQ(session.BytesProperty(window, "WM_LOCALE_NAME"), "fr_FR.UTF-8");

  // The icon: the bitmap images for _NET_WM_ICON, the 48 x 48 one as the hints' pixmap.
  const std::vector<unsigned long> icon = session.ItemsProperty(window, "_NET_WM_ICON");
  std::vector<unsigned long> sizes;
  for (std::size_t i = 0; i + 1 < icon.size(); i += 2 + icon[i] * icon[i + 1]) {
    sizes.push_back(icon[i]);
  }
  EXPECT_EQ(sizes, (std::vector<unsigned long>{128, 64, 48, 32, 16}));
  const std::vector<unsigned long> hints = session.ItemsProperty(window, "WM_HINTS");
  ASSERT_EQ(hints.size(), static_cast<std::size_t>(kWmHintsFields));
  const unsigned long wanted = kIconPixmapHint | kIconMaskHint | kWindowGroupHint;
  EXPECT_EQ(hints[kFlags] & wanted, wanted);
  const XSession::Geometry picture = session.GeometryOf(hints[kIconPixmap]);
  const XSession::Geometry mask = session.GeometryOf(hints[kIconMask]);
  EXPECT_EQ(picture.size, (platform::Size{48, 48}));
  EXPECT_EQ(picture.depth, session.GeometryOf(window).depth);
  EXPECT_EQ(mask.size, (platform::Size{48, 48}));
  EXPECT_EQ(mask.depth, 1);
  const std::vector<unsigned long> image = IconImageOf(icon, 48);
  ASSERT_EQ(image.size(), 48U * 48U);
  const Image pixels = session.Capture(hints[kIconPixmap]);
  const std::vector<bool> shown = session.CaptureBitmap(hints[kIconMask]);
  ASSERT_EQ(shown.size(), image.size());
  int wrong_mask = 0;
  int wrong_colour = 0;
  for (std::size_t i = 0; i < image.size(); ++i) {
    const bool covered = image[i] >> 24 >= 128;
    if (shown[i] != covered) ++wrong_mask;
    const platform::Rgb colour{static_cast<std::uint8_t>(image[i] >> 16),
                               static_cast<std::uint8_t>(image[i] >> 8),
                               static_cast<std::uint8_t>(image[i])};
    if (covered && pixels.pixels[i] != colour) ++wrong_colour;
  }
  EXPECT_EQ(wrong_mask, 0) << "mask pixels that disagree with the icon's alpha";
  EXPECT_EQ(wrong_colour, 0) << "shown pixels that differ from the icon's colours";

  // The group and the client leader: a window of its own that leads itself and carries the
  // command that started the program.
  const std::vector<unsigned long> leader = session.ItemsProperty(window, "WM_CLIENT_LEADER");
  ASSERT_EQ(leader.size(), 1U);
  EXPECT_NE(leader[0], window);
  EXPECT_EQ(hints[kWindowGroup], leader[0]);
  EXPECT_EQ(session.ItemsProperty(leader[0], "WM_CLIENT_LEADER"), leader);
  EXPECT_EQ(session.BytesProperty(leader[0], "WM_COMMAND"), ProgramPath() + '\0');
  EXPECT_EQ(session.BytesProperty(leader[0], "WM_CLASS"), wm_class);
  EXPECT_EQ(session.BytesProperty(leader[0], "WM_LOCALE_NAME"), "fr_FR.UTF-8");
  EXPECT_FALSE(session.BytesProperty(leader[0], "WM_CLIENT_MACHINE").empty());
}

TEST(X11WindowManager, AnswersPingsAndEndsWithStatusZeroWhenTheManagerClosesIt) {
  Desktop desktop(true);
  XSession& session = desktop.session;
  ProgramProcess program(ProgramCommand(), desktop.server.DisplayName());
  const WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
  ASSERT_NE(window, 0U) << "the program's window did not show";
  EXPECT_TRUE(session.Ping(window, kPatience)) << "no answer to _NET_WM_PING";
  EXPECT_TRUE(session.Ping(window, kPatience)) << "no answer to the second _NET_WM_PING";

  session.CloseThroughWindowManager(window);
  EXPECT_TRUE(ExitsCleanly(program, kPatience));
}

}  // namespace
}  // namespace x11_tests
