// A failure at start-up as a user of Windows meets it: a copy of the program without its
// layout, or with a layout that leaves the field PaintBox1 empty, shows a message box with the
// program's name and the message instead of its window, and ends with status 1 (no crash)
// once the box is dismissed. Its standard error, when it has one, gets the message too.
//
// The program is started from the test's working directory (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/win32/program_process.h"

namespace win32_tests {
namespace {

struct FailureCase {
  const wchar_t* program;
  const char* message;
};

constexpr FailureCase kCases[] = {
    {L"pentagon-fractal-without-layout.exe",
     "Form resource TForm1 not found. For resourceless forms CreateNew constructor must be used. "
     "See the global variable RequireDerivedFormResource."},
    {L"pentagon-fractal-no-paint-box.exe",
     "Error reading layout: field PaintBox1 of TForm1 is not in the layout at offset 4"},
};
constexpr DWORD kExitTimeoutMs = 20000;

std::wstring Widen(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

BOOL CALLBACK CollectChild(HWND child, LPARAM children) {
  reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
  return TRUE;
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// The first child of `window_class` whose text is `text`, or null.
HWND FindChild(HWND window, const std::wstring& window_class, const std::wstring& text) {
  const std::vector<HWND> children = ChildrenOf(window);
  const auto found = std::ranges::find_if(children, [&](HWND child) {
    return ClassOf(child) == window_class && TextOf(child) == text;
  });
  return found == children.end() ? nullptr : *found;
}

TEST(StartupFailure, EachShowsAMessageBoxAndEndsWithStatusOneOnceDismissed) {
  for (const FailureCase& failure : kCases) {
    // Named in the messages rather than with SCOPED_TRACE, whose per-thread trace starts a
    // watcher thread on Windows that Wine now and then crashes on at process exit.
    const char* const which = failure.message;
    RunningProgram program(failure.program, /*capture_errors=*/true);
    const HWND box = program.Window();
    EXPECT_EQ(ClassOf(box), L"#32770") << "a dialog box: " << which;
    EXPECT_EQ(TextOf(box), L"pentagon-fractal") << which;
    EXPECT_NE(FindChild(box, L"Static", Widen(failure.message)), nullptr)
        << "the message as its text: " << which;
    const HWND ok = FindChild(box, L"Button", L"OK");
    ASSERT_NE(ok, nullptr) << which;
    EXPECT_FALSE(program.WaitForExit(0).has_value())
        << "ended before the box was dismissed: " << which;

    SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_EQ(program.WaitForExit(kExitTimeoutMs), DWORD{1}) << which;
    std::string errors = program.StandardError();
    std::erase(errors, '\r');  // the C run-time's text mode
    EXPECT_EQ(errors, std::string("pentagon-fractal: ") + failure.message + "\n");
  }
}

}  // namespace
}  // namespace win32_tests
