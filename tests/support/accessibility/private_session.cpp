/*
 * Builds a throwaway desktop session from a temporary folder, a list of environment variables and,
 * on request, two child processes, and talks to it through command-line tools. The constructor
 * makes the folder and the environment first, then starts the session bus and after it the
 * launcher, which needs that bus. Requests to the accessibility service go through RunCommand,
 * which collects a tool's output under a deadline. Shutdown runs in reverse, and the folder goes
 * last because the bus socket and the session's settings live in it.
 */
#include "tests/support/accessibility/private_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/support/environment.h"

namespace accessibility_tests {
namespace {

using namespace std::chrono_literals;

// The pointers refer to the strings' own buffers, so `strings` must outlive them unchanged. The
// closing null ends the list, as posix_spawn requires of arguments and environment.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The condition is tested before the deadline, so it runs at least once. A slow condition can
// overrun `timeout`, since the clock is read only between tests.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout) {
  std::vector<std::string> variables = test_support::EnvironmentWith(environment);
  std::vector<std::string> arguments = command;
  std::array<int, 2> output{};
  // Close-on-exec keeps both pipe ends out of the child; the copy made by dup2 lacks the flag, so
  // its standard output is the one write end it holds.
  if (pipe2(output.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so the first element must be the path of the program.
  const int error = posix_spawn(&pid, command.at(0).c_str(), &actions, nullptr,
                                Pointers(arguments).data(), Pointers(variables).data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, read would never report the end of the output.
  close(output[1]);
  if (error != 0) {
    close(output[0]);
    throw std::runtime_error("cannot run " + command[0]);
  }
  CommandResult result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Recomputed in each round so that `timeout` bounds the whole output: with 5 s allowed and
    // data after 3 s, the next poll waits at most 2 s.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{.fd = output[0], .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    std::array<char, 4096> buffer{};
    const ssize_t count = read(output[0], buffer.data(), buffer.size());
    if (count <= 0) break;
    result.output.append(buffer.data(), static_cast<std::size_t>(count));
  }
  close(output[0]);
  int status = 0;
  // Reaps the child after a kill as well. A killed child has not exited normally, so the status
  // stays -1.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

PrivateSession::PrivateSession(Bus bus, const std::string& display) : display_(display) {
  // mkdtemp replaces the X characters in place, hence the modifiable string that then becomes the
  // folder's path.
  std::string pattern = (std::filesystem::temp_directory_path() / "a11y-session-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
  folder_ = pattern;
  // The destructor does not run when a constructor throws, so a failed start has to clean up here.
  try {
    Start(bus);
  } catch (...) {
    Clean();
    throw;
  }
}

void PrivateSession::Start(Bus bus) {
  for (const char* sub : {"home", "run", "config", "data", "cache"}) {
    std::filesystem::create_directory(folder_ + "/" + sub);
  }
  // The XDG specification requires the runtime folder to be accessible to its owner alone.
  std::filesystem::permissions(folder_ + "/run", std::filesystem::perms::owner_all);
  const std::string address = "unix:path=" + folder_ + "/run/bus";
  // A bare name removes the variable, which keeps the session's processes from reaching the buses
  // of the desktop the test runs on.
  environment_ = {
      "HOME=" + folder_ + "/home",
      "XDG_RUNTIME_DIR=" + folder_ + "/run",
      "XDG_CONFIG_HOME=" + folder_ + "/config",
      "XDG_DATA_HOME=" + folder_ + "/data",
      "XDG_CACHE_HOME=" + folder_ + "/cache",
      "AT_SPI_BUS_ADDRESS",
      bus == Bus::kSessionBus ? "DBUS_SESSION_BUS_ADDRESS=" + address : "DBUS_SESSION_BUS_ADDRESS"};
  if (bus == Bus::kSessionBus) StartBuses(address);
}

void PrivateSession::StartBuses(const std::string& address) {
  bus_ = std::make_unique<x11_tests::ProgramProcess>(
      std::vector<std::string>{PENTAGON_DBUS_DAEMON, "--session", "--nofork",
                               "--address=" + address},
      std::nullopt, x11_tests::ProgramOptions{.arguments = {}, .environment = environment_});
  // The daemon creates this socket file; its appearance is taken as the sign that the launcher can
  // be started.
  if (!WaitUntil([&] { return std::filesystem::exists(folder_ + "/run/bus"); }, 10s)) {
    throw std::runtime_error("the session bus did not start");
  }
  launcher_ = std::make_unique<x11_tests::ProgramProcess>(
      std::vector<std::string>{PENTAGON_AT_SPI_BUS_LAUNCHER, "--launch-immediately"},
      display_.empty() ? std::nullopt : std::optional(display_),
      x11_tests::ProgramOptions{.arguments = {}, .environment = environment_});
  // A running launcher process is not enough: calls are addressed to the name org.a11y.Bus, so its
  // owner must be registered first.
  if (!WaitUntil([&] { return LauncherIsOnTheBus(); }, 10s)) {
    throw std::runtime_error("at-spi-bus-launcher did not come onto the session bus");
  }
}

PrivateSession::~PrivateSession() {
  Clean();
}

void PrivateSession::Clean() {
  StopBuses();
  // Clean runs in the destructor and while another exception is handled, so a failed removal is
  // ignored instead of thrown.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// The launcher goes first, taking the accessibility bus with it (which it does on SIGTERM
// alone), then the session bus.
void PrivateSession::StopBuses() {
  // Both pointers are reset below, so a second call, such as the destructor's after a test stopped
  // the buses, does nothing.
  if (launcher_ != nullptr) {
    kill(launcher_->Pid(), SIGTERM);
    launcher_->WaitForEnd(5s);
  }
  launcher_.reset();
  bus_.reset();
}

// A failed or timed-out query lacks the expected text and counts as "not yet", so WaitUntil simply
// asks again.
bool PrivateSession::LauncherIsOnTheBus() {
  const CommandResult result = RunCommand(
      {PENTAGON_DBUS_SEND, "--session", "--print-reply", "--dest=org.freedesktop.DBus",
       "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"},
      environment_, 5s);
  return result.output.find("boolean true") != std::string::npos;
}

void PrivateSession::SetStatus(const std::string& property, bool on) {
  const CommandResult result =
      RunCommand({PENTAGON_DBUS_SEND, "--session", "--print-reply", "--dest=org.a11y.Bus",
                  "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                  "string:" + property, std::string("variant:boolean:") + (on ? "true" : "false")},
                 environment_, 5s);
  if (result.status != 0) throw std::runtime_error("cannot set " + property);
}

// dbus-send prints the reply's one string as: string "ADDRESS".
std::string PrivateSession::AccessibilityBusAddress() {
  const CommandResult result =
      RunCommand({PENTAGON_DBUS_SEND, "--session", "--print-reply", "--dest=org.a11y.Bus",
                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"},
                 environment_, 5s);
  const std::string::size_type start = result.output.find("string \"");
  // Skips the 8 characters of `string "` to search for the closing quote. The check for npos
  // matters because npos + 8 would wrap round to 7.
  const std::string::size_type end =
      start == std::string::npos ? start : result.output.find('"', start + 8);
  if (result.status != 0 || end == std::string::npos) {
    throw std::runtime_error("no accessibility bus address: " + result.output);
  }
  return result.output.substr(start + 8, end - start - 8);
}

CommandResult PrivateSession::Client(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{PENTAGON_PYTHON3, PENTAGON_ATSPI_CLIENT};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = environment_;
  // Without a display the variable is removed, or the client would inherit the test's own DISPLAY.
  environment.push_back(display_.empty() ? "DISPLAY" : "DISPLAY=" + display_);
  return RunCommand(command, environment, 30s);
}

}  // namespace accessibility_tests
