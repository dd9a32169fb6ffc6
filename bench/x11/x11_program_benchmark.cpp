// Measures the program on Xvfb from outside, as a user would meet it, side by side with the
// bare Xlib window (bench/bare_window) as the floor, in one run on one server:
// - start-up: from exec to the moment its window is mapped (MapNotify on the root window);
// - per press, with the window enlarged so that the whole figure shows: the CPU time of the
//   program and of the X server. Presses come as a user makes them, one at a time and 50 ms
//   apart, Space and Return by turns, each key released after the program and the server
//   have dealt with its press; a first press of each key loads what a press needs and is
//   not counted;
// - the program's resident memory after its presses;
// and, in this process, the naive computation of the figure in plain double at -O3 as the
// floor of the program's CPU per press: one figure in each gap between two presses, so that
// it is timed in the same round and under the same conditions as the presses around it.
// Prints the medians over the rounds and the four ratios; the program's CPU per press against
// the floor is the median of each round's ratio.
//
// Times come from the kernel's per-task run time (/proc/<pid>/task/*/schedstat), in ns. A
// key's press or release is dealt with when neither the program nor the server has used any
// CPU for a while: the floor has no button to ask, so both are measured alike.
//
// Usage: x11-program-benchmark [program [floor]]   (both default to the ones built here)
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/process_usage.h"
#include "bench/x11/plain_double_figure.h"
#include "tests/support/x11/map_watcher.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bench_support::AwaitIdle;
using bench_support::CpuUse;
using bench_support::Median;
using bench_support::ResidentMebibytes;
using x11_tests::MapWatcher;
using x11_tests::ProgramProcess;
using x11_tests::WindowId;
using x11_tests::XSession;
using x11_tests::XvfbServer;

constexpr int kStartups = 30;  // of each program
constexpr int kRounds = 9;     // of presses, of each program
constexpr int kPressesPerRound = 30;
constexpr auto kPressSpacing = 50ms;  // from one press to the next
constexpr const char* kKeys[] = {"space", "Return"};
constexpr auto kPatience = 10s;
constexpr bench_support::Quiet kIdle{.interval = 1ms, .polls = 4, .patience = kPatience};
constexpr platform::Size kEnlarged{620, 580};

// One round's presses of one program, per press, in ms; and the floor timed between them.
struct Round {
  double program_ms;
  double server_ms;
  double plain_double_ms;
};

class Program {
 public:
  Program(std::string name, std::string path, std::string display)
      : name_(std::move(name)), path_(std::move(path)), display_(std::move(display)) {}

  const std::string& name() const { return name_; }

  void MeasureStartup(XSession& session, MapWatcher& watcher) {
    const Clock::time_point exec = Clock::now();
    ProgramProcess program({path_}, display_);
    const Clock::time_point mapped = watcher.AwaitMap();
    startup_ms_.push_back(std::chrono::duration<double, std::milli>(mapped - exec).count());
    Close(session, session.WaitForWindowOf(program.Pid(), kPatience), program);
  }

  // One round: the program started and enlarged, each key pressed once unmeasured, then
  // kPressesPerRound presses measured.
  void MeasurePresses(XSession& session, pid_t server) {
    ProgramProcess program({path_}, display_);
    const WindowId window = session.WaitForWindowOf(program.Pid(), kPatience);
    if (window == 0 || !session.WaitForFocus(window, kPatience)) {
      throw std::runtime_error(name_ + ": the window does not show");
    }
    session.Resize(window, kEnlarged);
    for (const char* key : kKeys) Press(session, key, program.Pid(), server);
    std::vector<double> plain_double_ms;
    const CpuUse before = AwaitIdle(program.Pid(), server, kIdle);
    for (int press = 0; press < kPressesPerRound; ++press) {
      const Clock::time_point next = Clock::now() + kPressSpacing;
      Press(session, kKeys[press % 2], program.Pid(), server);
      plain_double_ms.push_back(figure_bench::PlainDoubleFigureMilliseconds(1));
      std::this_thread::sleep_until(next);
    }
    const CpuUse after = AwaitIdle(program.Pid(), server, kIdle);
    rounds_.push_back({(after.program - before.program) / kPressesPerRound / 1e6,
                       (after.server - before.server) / kPressesPerRound / 1e6,
                       Median(plain_double_ms)});
    resident_mib_.push_back(ResidentMebibytes(program.Pid()));
    Close(session, window, program);
  }

  double Startup() const { return Median(startup_ms_); }
  double ProgramCpu() const { return MedianOf(&Round::program_ms); }
  double ServerCpu() const { return MedianOf(&Round::server_ms); }
  double PlainDouble() const { return MedianOf(&Round::plain_double_ms); }
  // The median of the rounds' program CPU per press against their floor.
  double AgainstPlainDouble() const {
    std::vector<double> ratios;
    for (const Round& round : rounds_) ratios.push_back(round.program_ms / round.plain_double_ms);
    return Median(ratios);
  }
  double Resident() const { return Median(resident_mib_); }

 private:
  // The key pressed, then released once the press is dealt with; returns once the release is.
  static void Press(XSession& session, const char* key, pid_t program, pid_t server) {
    session.PressKey(key);
    AwaitIdle(program, server, kIdle);
    session.ReleaseKey(key);
    AwaitIdle(program, server, kIdle);
  }

  static void Close(XSession& session, WindowId window, ProgramProcess& program) {
    session.SendDeleteWindow(window);
    if (!program.WaitForEnd(kPatience)) throw std::runtime_error("a program does not end");
  }

  double MedianOf(double Round::*member) const {
    std::vector<double> values;
    for (const Round& round : rounds_) values.push_back(round.*member);
    return Median(values);
  }

  std::string name_;
  std::string path_;
  std::string display_;
  std::vector<double> startup_ms_;
  std::vector<Round> rounds_;
  std::vector<double> resident_mib_;
};

void Report(const Program& program, const Program& floor) {
  std::printf("%-34s %12s %12s %8s\n", "median", program.name().c_str(), floor.name().c_str(),
              "ratio");
  const auto row = [](const char* what, double ours, double theirs) {
    std::printf("%-34s %12.3f %12.3f %8.2f\n", what, ours, theirs, ours / theirs);
  };
  row("start-up, exec to mapped (ms)", program.Startup(), floor.Startup());
  row("program CPU per press (ms)", program.ProgramCpu(), floor.ProgramCpu());
  std::printf("%-34s %12.3f %12s %8.2f   (the program's rounds against their floor)\n",
              "  plain-double figure (ms)", program.PlainDouble(), "",
              program.AgainstPlainDouble());
  row("X server CPU per press (ms)", program.ServerCpu(), floor.ServerCpu());
  row("resident after pressing (MiB)", program.Resident(), floor.Resident());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    XvfbServer server;
    Program program("program", argc > 1 ? argv[1] : PENTAGON_FRACTAL_PROGRAM, server.DisplayName());
    Program floor("bare window", argc > 2 ? argv[2] : PENTAGON_FRACTAL_BARE_WINDOW,
                  server.DisplayName());
    XSession session(server.DisplayName());
    {
      MapWatcher watcher(server.DisplayName());
      for (int run = 0; run < kStartups; ++run) {
        program.MeasureStartup(session, watcher);
        floor.MeasureStartup(session, watcher);
      }
    }
    for (int round = 0; round < kRounds; ++round) {
      program.MeasurePresses(session, server.Pid());
      floor.MeasurePresses(session, server.Pid());
    }
    std::printf(
        "%d start-ups and %d rounds of %d presses (Space and Return by turns, %lld ms apart) "
        "of each, on one Xvfb\n",
        kStartups, kRounds, kPressesPerRound, static_cast<long long>(kPressSpacing.count()));
    Report(program, floor);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "x11-program-benchmark: %s\n", error.what());
    return 1;
  }
}
