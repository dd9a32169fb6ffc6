// pentagon-fractal.exe carrying a layout without the paint box (the build of it in this
// folder): under the real window system it must end at start-up with the read error on its
// standard error and exit status 1, without showing a window and without crashing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t kProgram[] = L"pentagon-fractal-no-paint-box.exe";
constexpr DWORD kPatienceMs = 30000;
constexpr DWORD kPollMs = 20;

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM lparam) {
  auto* process = reinterpret_cast<DWORD*>(lparam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != *process || !IsWindowVisible(window)) return TRUE;
  *process = 0;  // found one
  return FALSE;
}

TEST(DamagedLayout, AMissingFieldEndsStartUpWithTheReadErrorAndStatusOne) {
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inheritable, 1 << 16));
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = write_end;
  startup.hStdOutput = write_end;
  PROCESS_INFORMATION process{};
  std::wstring command_line = kProgram;
  ASSERT_TRUE(CreateProcessW(kProgram, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &process))
      << "error " << GetLastError();
  CloseHandle(write_end);

  bool window_shown = false;
  DWORD waited = 0;
  while (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT && waited < kPatienceMs) {
    waited += kPollMs;
    DWORD search = process.dwProcessId;
    EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    window_shown = window_shown || search == 0;
  }
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &status);
  if (status == STILL_ACTIVE) TerminateProcess(process.hProcess, 99);

  std::string errors;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(read_end, buffer, sizeof(buffer), &count, nullptr) && count > 0) {
    errors.append(buffer, count);
  }
  CloseHandle(read_end);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  EXPECT_EQ(status, 1U) << "still running, or ended by an exception (a crash)";
  // Standard error is in text mode on Windows: the line ends in CR LF.
  EXPECT_EQ(errors,
            "pentagon-fractal: Error reading layout: field PaintBox1 of TForm1 is not in the "
            "layout at offset 4\r\n");
  EXPECT_FALSE(window_shown);
}

}  // namespace
