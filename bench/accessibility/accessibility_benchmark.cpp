// What the bridge to assistive technology costs the program, measured from outside on Xvfb in
// three sessions of the benchmark's own: without a session bus (no bridge at all), with a
// session bus and accessibility off (the bridge only watches), and with it on (the program
// registers on the accessibility bus):
// - start-up: from exec to the moment its window is mapped (MapNotify on the root window);
// - resident memory once the window is mapped and the program has answered a ping, and, when
//   on, has announced the button's focus;
// - when on: from the window's map to the button's focus event, as a pyatspi client that
//   listens from before the program starts receives it.
// Prints the medians of each.
//
// Usage: accessibility-benchmark [program]   (defaults to the one built here)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_usage.h"
#include "tests/support/accessibility/private_session.h"
#include "tests/support/x11/map_watcher.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using accessibility_tests::PrivateSession;
using Clock = std::chrono::steady_clock;
using bench_support::Median;
using bench_support::ResidentMebibytes;
using x11_tests::MapWatcher;

constexpr int kRuns = 15;  // in each session
constexpr auto kPatience = 10s;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

struct Figures {
  std::vector<double> startup_ms;
  std::vector<double> resident_mib;
  std::vector<double> map_to_focus_ms;
};

// One run of the program in `session`; with `listen`, a client waits for its focus event.
void Run(const std::string& program_path, const std::string& display, PrivateSession& session,
         bool listen, Figures& figures) {
  x11_tests::XSession x(display);
  MapWatcher watcher(display);
  const std::string ready = session.Folder() + "/listening";
  std::filesystem::remove(ready);
  accessibility_tests::CommandResult focus;
  std::jthread listener;
  if (listen) {
    listener = std::jthread([&] {
      focus = session.Client({"focus-time", "pentagon-fractal", ready, "10"});
    });
    const auto deadline = Clock::now() + kPatience;
    while (!std::filesystem::exists(ready)) {
      if (Clock::now() > deadline) throw std::runtime_error("the client does not listen");
      std::this_thread::sleep_for(1ms);
    }
  }
  const Clock::time_point exec = Clock::now();
  x11_tests::ProgramProcess program(
      {program_path}, display,
      x11_tests::ProgramOptions{.arguments = {}, .environment = session.Environment()});
  const Clock::time_point mapped = watcher.AwaitMap();
  figures.startup_ms.push_back(Milliseconds(mapped - exec));
  const x11_tests::WindowId window = x.WaitForWindowOf(program.Pid(), kPatience);
  if (listen) {
    listener.join();
    if (focus.status != 0) throw std::runtime_error("no focus event");
    const auto focused = std::chrono::duration<double>(std::stod(focus.output));
    figures.map_to_focus_ms.push_back(Milliseconds(
        std::chrono::duration_cast<Clock::duration>(focused) - mapped.time_since_epoch()));
  }
  if (!x.Ping(window, kPatience)) throw std::runtime_error("the program does not answer");
  figures.resident_mib.push_back(ResidentMebibytes(program.Pid()));
  x.SendDeleteWindow(window);
  if (!program.WaitForEnd(kPatience)) throw std::runtime_error("the program does not end");
}

Figures Measure(const std::string& program, const std::string& display, PrivateSession::Bus bus,
                bool on) {
  PrivateSession session(bus, display);
  if (on) session.SetStatus("IsEnabled", true);
  Figures figures;
  Run(program, display, session, on, figures);  // the first run loads what the others find
  figures = {};
  for (int run = 0; run < kRuns; ++run) Run(program, display, session, on, figures);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : PENTAGON_FRACTAL_PROGRAM;
  try {
    x11_tests::XvfbServer server;
    const Figures none = Measure(program, server.DisplayName(), PrivateSession::Bus::kNone, false);
    const Figures off =
        Measure(program, server.DisplayName(), PrivateSession::Bus::kSessionBus, false);
    const Figures on =
        Measure(program, server.DisplayName(), PrivateSession::Bus::kSessionBus, true);
    std::printf(
        "medians of %d runs          no session bus   accessibility off   accessibility on\n",
        kRuns);
    std::printf("start-up, exec to mapped (ms)  %10.2f  %18.2f  %17.2f\n", Median(none.startup_ms),
                Median(off.startup_ms), Median(on.startup_ms));
    std::printf("resident (MiB)                 %10.2f  %18.2f  %17.2f\n",
                Median(none.resident_mib), Median(off.resident_mib), Median(on.resident_mib));
    std::printf("mapped to the focus event (ms) %10s  %18s  %17.2f\n", "-", "-",
                Median(on.map_to_focus_ms));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "accessibility-benchmark: %s\n", error.what());
    return 1;
  }
}
