// Runs pentagon-fractal.exe as a separate process and acts on its window from outside, the
// way a user's input and a window manager do: keys and clicks through SendInput, resizing with
// SetWindowPos, closing with the system menu's Close command. Nothing here reaches into the
// program; it only sees its window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace win32_tests {

class RunningProgram {
 public:
  // Starts the program and waits until a window of it is on the screen (its main window, or a
  // message box). Throws std::runtime_error if it does not start or shows no window. With
  // `capture_errors` its standard error is a pipe that StandardError reads.
  explicit RunningProgram(const std::wstring& path, bool capture_errors = false);
  // Ends the program if it still runs.
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  HWND Window() const { return window_; }
  // The control that has the keyboard focus in the program.
  HWND FocusedControl() const;

  // Presses and releases a key.
  void PressKey(WORD virtual_key);
  // Presses the keys in order and releases them in reverse order (Shift+Tab: VK_SHIFT, VK_TAB).
  void PressChord(const std::vector<WORD>& virtual_keys);
  // Presses and releases the left mouse button at a point of the window's client area.
  void ClickAt(POINT client);
  // Resizes the window, keeping its position, so that its client area is `client`.
  void ResizeClient(SIZE client);
  // Sends the close command, as the close box does.
  void Close();

  // The exit code, or nullopt if the program still runs after `timeout_ms`.
  std::optional<DWORD> WaitForExit(DWORD timeout_ms);
  // All that the program wrote to its standard error; call it once the program has ended.
  std::string StandardError();

 private:
  void WaitUntilIdle() const;
  void Send(INPUT input) const;

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  HANDLE errors_ = nullptr;  // the pipe's read end
};

// A window's class name and its text.
std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);

}  // namespace win32_tests
