/*
 * Starts a program, finds its window and plays its user with real input events, which go to
 * whatever has the focus or lies under the cursor. The constructor polls until a visible window of
 * the process turns up, and the other methods rely on that handle. Input methods wait for the
 * program to be idle before they return; Close does not, and WaitForExit is the way to learn the
 * outcome. The destructor ends a program that still runs.
 */
#include "tests/support/win32/program_process.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace win32_tests {
namespace {

constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kIdleTimeoutMs = 10000;
constexpr DWORD kPollMs = 50;

struct WindowSearch {
  DWORD process_id;
  HWND found;
};

// EnumWindows goes on while this returns TRUE, so FALSE stops it at the first match. Hidden
// windows are passed over, as a program may own some before its real one shows.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lparam) {
  auto* search = reinterpret_cast<WindowSearch*>(lparam);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id != search->process_id || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// Reads the thread's last error, so call it before any other API call can replace that value.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

}  // namespace

RunningProgram::RunningProgram(const std::wstring& path, bool capture_errors) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  HANDLE errors_write = nullptr;
  if (capture_errors) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&errors_, &errors_write, &inherited, 0)) Fail("CreatePipe");
    SetHandleInformation(errors_, HANDLE_FLAG_INHERIT, 0);  // the child gets the write end only
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errors_write;
  }
  // The quotes keep a path with spaces in one argument. CreateProcessW may write to this buffer,
  // so it cannot be a constant.
  std::wstring command_line = L"\"" + path + L"\"";
  const BOOL started = CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr,
                                      capture_errors, 0, nullptr, nullptr, &startup, &process_);
  // Only the child holds the write end now, so the pipe ends when the child does.
  if (errors_write != nullptr) CloseHandle(errors_write);
  if (!started) Fail("starting the program");
  for (DWORD waited = 0; window_ == nullptr; waited += kPollMs) {
    if (waited > kStartTimeoutMs) throw std::runtime_error("the program shows no window");
    // Serves as the pause between looks and also notices a program that ends early, which would
    // otherwise cost the full 30 s.
    if (WaitForSingleObject(process_.hProcess, kPollMs) == WAIT_OBJECT_0) {
      throw std::runtime_error("the program ended without showing a window");
    }
    WindowSearch search{process_.dwProcessId, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    window_ = search.found;
  }
  WaitUntilIdle();
}

RunningProgram::~RunningProgram() {
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    // TerminateProcess only starts the end; the wait lets the process really be gone before its
    // handles are closed.
    WaitForSingleObject(process_.hProcess, kIdleTimeoutMs);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  if (errors_ != nullptr) CloseHandle(errors_);
}

HWND RunningProgram::FocusedControl() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // Asks about the program's main thread; GetFocus would only see the focus of the test's own
  // thread.
  if (!GetGUIThreadInfo(process_.dwThreadId, &info)) return nullptr;
  return info.hwndFocus;
}

void RunningProgram::WaitUntilIdle() const {
  // The result is dropped, so after 10 s the caller goes on without being told that the program
  // was still busy.
  WaitForInputIdle(process_.hProcess, kIdleTimeoutMs);
}

void RunningProgram::Send(INPUT input) const {
  if (SendInput(1, &input, sizeof(input)) != 1) Fail("SendInput");
}

void RunningProgram::PressKey(WORD virtual_key) {
  PressChord({virtual_key});
}

void RunningProgram::PressChord(const std::vector<WORD>& virtual_keys) {
  const auto key_input = [](WORD virtual_key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
  };
  for (const WORD key : virtual_keys) Send(key_input(key, 0));
  // Released in reverse order, so a modifier given first is held around the rest: Alt, F4 goes
  // down as Alt, F4 and up as F4, Alt.
  for (auto key = virtual_keys.rbegin(); key != virtual_keys.rend(); ++key) {
    Send(key_input(*key, KEYEVENTF_KEYUP));
  }
  WaitUntilIdle();
}

void RunningProgram::ClickAt(POINT client) {
  POINT screen = client;
  ClientToScreen(window_, &screen);
  // The button events below carry no position and act where the cursor is, so it has to be moved
  // first.
  if (!SetCursorPos(screen.x, screen.y)) Fail("SetCursorPos");
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  Send(input);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send(input);
  WaitUntilIdle();
}

void RunningProgram::ResizeClient(SIZE client) {
  RECT outer;
  RECT inner;
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &inner);
  // A client rectangle starts at 0,0, so inner.right is its width. With an outer width of 616 and
  // an inner one of 600, a wanted 400 becomes 416.
  const int width = client.cx + (outer.right - outer.left) - inner.right;
  const int height = client.cy + (outer.bottom - outer.top) - inner.bottom;
  if (!SetWindowPos(window_, nullptr, 0, 0, width, height,
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
    Fail("SetWindowPos");
  }
  WaitUntilIdle();
}

void RunningProgram::Close() {
  // Posted, not sent, so this returns at once even if the program answers with a dialog.
  if (!PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0)) Fail("PostMessage(SC_CLOSE)");
}

// What is in the pipe, without waiting for its end: under Wine a process that the program
// starts (Wine's desktop process, for one) may inherit the write end and keep it open.
std::string RunningProgram::StandardError() {
  std::string text;
  char buffer[256];
  DWORD available = 0;
  DWORD count = 0;
  // ReadFile would block on an empty pipe, so each round asks first and reads no more than is
  // there. 600 waiting bytes come as 256, 256 and 88.
  while (errors_ != nullptr && PeekNamedPipe(errors_, nullptr, 0, nullptr, &available, nullptr) &&
         available > 0 &&
         ReadFile(errors_, buffer, std::min<DWORD>(available, sizeof(buffer)), &count, nullptr)) {
    text.append(buffer, count);
  }
  return text;
}

std::optional<DWORD> RunningProgram::WaitForExit(DWORD timeout_ms) {
  // A timeout of 0 only asks whether the program has ended.
  if (WaitForSingleObject(process_.hProcess, timeout_ms) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

std::wstring ClassOf(HWND window) {
  // Room for 63 characters and the terminator; a longer class name is cut.
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  // One more than the length, for the terminator GetWindowTextW writes; the resize then cuts the
  // text to what was really copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), text.size())));
  return text;
}

}  // namespace win32_tests
