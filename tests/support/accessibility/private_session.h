// A desktop session of the test's own for assistive technology: a fresh home and runtime
// folder, and optionally a session bus (dbus-daemon) with at-spi-bus-launcher on it, whose
// accessibility status the test switches. The launcher stores that status in the home's
// settings, so no two sessions share one.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/x11/program_process.h"

namespace accessibility_tests {

struct CommandResult {
  int status = -1;  // the exit status; -1 if it did not end in time or was killed
  std::string output;
};

// Runs `command` with `environment` (as ProgramOptions::environment) beside the test's own,
// and returns what it wrote to standard output once it ends or `timeout` passes.
CommandResult RunCommand(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout);

class PrivateSession {
 public:
  enum class Bus { kNone, kSessionBus };

  // Makes the folders; with kSessionBus also starts the bus and the launcher and returns once
  // the launcher is on the bus, with accessibility off. `display` is the X display of the
  // session, or empty for none (a Wayland session). Throws std::runtime_error on failure.
  PrivateSession(Bus bus, const std::string& display);
  ~PrivateSession();
  PrivateSession(const PrivateSession&) = delete;
  PrivateSession& operator=(const PrivateSession&) = delete;

  // The variables a process of the session runs with (set, or removed by name alone).
  const std::vector<std::string>& Environment() const { return environment_; }
  const std::string& Folder() const { return folder_; }

  // Sets org.a11y.Status's IsEnabled (or another of its properties) as a screen reader does.
  void SetStatus(const std::string& property, bool on);
  // The address of the accessibility bus, as the launcher gives it.
  std::string AccessibilityBusAddress();
  // Runs atspi_client.py with `arguments`.
  CommandResult Client(const std::vector<std::string>& arguments);
  // Stops the launcher with its accessibility bus, then the session bus, as a session that
  // ends or fails does.
  void StopBuses();

 private:
  // The folders, the environment and, with kSessionBus, the buses.
  void Start(Bus bus);
  // The session bus at `address` and the launcher on it.
  void StartBuses(const std::string& address);
  // Stops the buses and removes the folders, as when the session ends or fails to start.
  void Clean();
  bool LauncherIsOnTheBus();

  std::string folder_;
  std::string display_;
  std::vector<std::string> environment_;
  std::unique_ptr<x11_tests::ProgramProcess> bus_;
  std::unique_ptr<x11_tests::ProgramProcess> launcher_;
};

}  // namespace accessibility_tests
