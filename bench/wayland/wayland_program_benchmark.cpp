// Measures the program on Wayland from outside, side by side with the bare Wayland client
// (bench/bare_wayland) as the floor, each on one compositor started here:
// on a headless sway (which draws the program's decorations)
// - start-up: from exec to the window's first frame shown (sway's "new" window event, sent
//   when the first buffer maps the window);
// - per press of Return, 50 ms apart, with the window enlarged so that the whole figure shows:
//   the CPU time of the program and of sway;
// - the program's resident memory after the presses;
// and, in this process while the presses are typed, one every 50 ms, the naive computation of
// the figure in plain double at -O3 as the floor of the program's CPU per press (the median
// of each round's ratio);
// on a headless weston (libdecor draws the program's frame; weston has no input devices, so
// nothing is pressed there)
// - start-up: from exec to the first repaint that shows the window (weston's timeline);
// - resident memory once the window shows.
// Prints the medians and their ratios.
//
// Usage: wayland-program-benchmark [program [floor]]   (both default to the ones built here)
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_usage.h"
#include "bench/x11/plain_double_figure.h"
#include "tests/support/wayland/child_process.h"
#include "tests/support/wayland/json_value.h"
#include "tests/support/wayland/sway_server.h"
#include "tests/support/wayland/weston_server.h"

namespace wayland_bench {
namespace {

using namespace std::chrono_literals;
using bench_support::AwaitIdle;
using bench_support::CpuUse;
using bench_support::Median;
using bench_support::ResidentMebibytes;
using wayland_tests::ChildOptions;
using wayland_tests::ChildProcess;
using wayland_tests::EnvironmentWith;
using wayland_tests::JsonValue;
using wayland_tests::SwayServer;
using wayland_tests::SwayWindow;
using wayland_tests::WestonServer;

constexpr int kStartups = 15;  // of each program, on each compositor
constexpr int kRounds = 5;     // of presses, of each program
constexpr int kPressesPerRound = 40;
constexpr const char* kPressSpacingMs = "50";
constexpr auto kPressSpacing = 50ms;
constexpr auto kPatience = 10s;
constexpr bench_support::Quiet kIdle{.interval = 3ms, .polls = 5, .patience = kPatience};
constexpr platform::Size kEnlarged{620, 580};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Lines from a child's standard output, each waited for at most kPatience.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  std::string Next() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (buffered_.find('\n') == std::string::npos) {
      pollfd readable{.fd = fd_, .events = POLLIN, .revents = 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
        throw std::runtime_error("no answer in time");
      }
      char chunk[4096];
      const ssize_t count = read(fd_, chunk, sizeof chunk);
      if (count <= 0) throw std::runtime_error("the watcher ended");
      buffered_.append(chunk, static_cast<std::size_t>(count));
    }
    const std::size_t end = buffered_.find('\n');
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
  }

 private:
  int fd_;
  std::string buffered_;
};

struct Measured {
  std::vector<double> startup_ms;
  std::vector<double> program_ms;
  std::vector<double> compositor_ms;
  std::vector<double> resident_mib;
  std::vector<double> plain_double_ms;  // per round of presses, its median
};

class OnSway {
 public:
  OnSway() {
    watcher_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"swaymsg", "-s", sway_.IpcSocket(), "-m", "-t", "subscribe",
                                 R"(["window", "tick"])"},
        Options(/*output=*/true));
    events_ = std::make_unique<LineReader>(watcher_->OutputFd());
    events_->Next();  // the tick every subscription to ticks starts with: it is in place
  }

  void MeasureStartup(const std::string& path, Measured& measured) {
    const auto exec = std::chrono::steady_clock::now();
    ChildProcess program({path}, Options(false));
    while (true) {
      const JsonValue event = JsonValue::Parse(events_->Next());
      if (event["change"].String() == "new" &&
          event["container"]["pid"].Number() == program.Pid()) {
        break;
      }
    }
    measured.startup_ms.push_back(Milliseconds(std::chrono::steady_clock::now() - exec));
    Close(program);
  }

  // The plain-double figure is timed here while the presses are typed, one figure every
  // 50 ms as the presses come, so that both meet the machine as it is then.
  void MeasurePresses(const std::string& path, Measured& measured) {
    ChildProcess program({path}, Options(false));
    const std::optional<SwayWindow> window = sway_.WaitForWindowOf(program.Pid(), kPatience);
    if (!window) throw std::runtime_error(path + ": the window does not show");
    sway_.Resize(*window, kEnlarged);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (sway_.Window(window->id).value().content.Width() != kEnlarged.width) {
      if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no resize");
      std::this_thread::sleep_for(5ms);
    }
    sway_.Type({"-s", "200", "-k", "Return"});  // loads what a press needs
    const CpuUse before = AwaitIdle(program.Pid(), sway_.Pid(), kIdle);
    std::vector<std::string> presses{"-s", "200"};
    for (int press = 0; press < kPressesPerRound; ++press) {
      presses.insert(presses.end(), {"-k", "Return", "-s", kPressSpacingMs});
    }
    const std::unique_ptr<ChildProcess> typing = sway_.StartTyping(presses);
    std::vector<double> plain_double_ms;
    while (!typing->WaitForEnd(0ms).has_value()) {
      const auto next = std::chrono::steady_clock::now() + kPressSpacing;
      plain_double_ms.push_back(figure_bench::PlainDoubleFigureMilliseconds(1));
      std::this_thread::sleep_until(next);
    }
    measured.plain_double_ms.push_back(Median(plain_double_ms));
    const CpuUse after = AwaitIdle(program.Pid(), sway_.Pid(), kIdle);
    measured.program_ms.push_back((after.program - before.program) / kPressesPerRound / 1e6);
    measured.compositor_ms.push_back((after.server - before.server) / kPressesPerRound / 1e6);
    measured.resident_mib.push_back(ResidentMebibytes(program.Pid()));
    Close(program);
  }

 private:
  ChildOptions Options(bool output) const {
    ChildOptions options;
    options.environment = EnvironmentWith(sway_.ClientEnvironment());
    options.output_pipe = output;
    return options;
  }

  void Close(ChildProcess& program) {
    const std::optional<SwayWindow> window = sway_.WaitForWindowOf(program.Pid(), kPatience);
    if (window) sway_.Close(*window);
    if (!program.WaitForEnd(kPatience)) throw std::runtime_error("a program does not end");
  }

  SwayServer sway_;
  std::unique_ptr<ChildProcess> watcher_;
  std::unique_ptr<LineReader> events_;
};

// weston's presentation clock on the headless backend, in which its timeline is written.
double MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class OnWeston {
 public:
  OnWeston() {
    ChildOptions options;
    options.environment = EnvironmentWith(weston_.ClientEnvironment());
    options.output_pipe = true;
    timeline_ = std::make_unique<ChildProcess>(std::vector<std::string>{"weston-debug", "timeline"},
                                               options);
    events_ = std::make_unique<LineReader>(timeline_->OutputFd());
  }

  // Start-up to the first repaint that flushes damage of a top-level window (only the
  // program's runs), and the resident memory then.
  void MeasureStartup(const std::string& path, Measured& measured) {
    ChildOptions options;
    options.environment = EnvironmentWith(weston_.ClientEnvironment());
    const double exec = MonotonicMilliseconds();
    ChildProcess program({path}, options);
    const std::regex surface(
        R"re("id":(\d+), "type":"weston_surface", "desc":"top-level window)re");
    const std::regex flush(R"re("N":"core_flush_damage", "ws":(\d+))re");
    const std::regex posted(R"re("T":\[(\d+), (\d+)\], "N":"core_repaint_posted")re");
    std::vector<std::string> windows;
    bool flushed = false;
    while (true) {
      const std::string line = events_->Next();
      std::smatch match;
      if (std::regex_search(line, match, surface)) windows.push_back(match[1].str());
      if (std::regex_search(line, match, flush) &&
          std::find(windows.begin(), windows.end(), match[1].str()) != windows.end()) {
        flushed = true;
      }
      if (flushed && std::regex_search(line, match, posted)) {
        const double shown = std::stod(match[1].str()) * 1e3 + std::stod(match[2].str()) / 1e6;
        if (shown < exec || shown > exec + 10e3) {
          throw std::runtime_error("weston's timeline is in another clock");
        }
        measured.startup_ms.push_back(shown - exec);
        break;
      }
    }
    // Settled, as after a press on sway.
    AwaitIdle(program.Pid(), weston_.Pid(), kIdle);
    measured.resident_mib.push_back(ResidentMebibytes(program.Pid()));
    program.Stop(SIGTERM);
  }

 private:
  WestonServer weston_;
  std::unique_ptr<ChildProcess> timeline_;
  std::unique_ptr<LineReader> events_;
};

// The medians and their ratio, and the ratio's target if there is one.
void Row(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs,
         std::optional<double> target = std::nullopt) {
  const double a = Median(ours);
  const double b = Median(theirs);
  std::printf("%-38s %10.3f %10.3f %7.2f", what, a, b, a / b);
  if (target) std::printf("   (target <= %.2f)", *target);
  std::printf("\n");
}

}  // namespace
}  // namespace wayland_bench

int main(int argc, char** argv) {
  using namespace wayland_bench;
  const std::string program = argc > 1 ? argv[1] : PENTAGON_FRACTAL_PROGRAM;
  const std::string floor = argc > 2 ? argv[2] : PENTAGON_FRACTAL_BARE_WAYLAND;
  try {
    Measured ours;
    Measured bare;
    {
      OnSway sway;
      for (int run = 0; run < kStartups; ++run) {
        sway.MeasureStartup(program, ours);
        sway.MeasureStartup(floor, bare);
      }
      for (int round = 0; round < kRounds; ++round) {
        sway.MeasurePresses(program, ours);
        sway.MeasurePresses(floor, bare);
      }
    }
    std::printf("headless sway: %d start-ups and %d rounds of %d presses %s ms apart of each\n",
                kStartups, kRounds, kPressesPerRound, kPressSpacingMs);
    std::printf("%-38s %10s %10s %7s\n", "median", "program", "bare", "ratio");
    Row("start-up, exec to first frame (ms)", ours.startup_ms, bare.startup_ms, 1.1);
    Row("program CPU per press (ms)", ours.program_ms, bare.program_ms);
    std::vector<double> ratios;
    for (std::size_t round = 0; round < ours.program_ms.size(); ++round) {
      ratios.push_back(ours.program_ms[round] / ours.plain_double_ms[round]);
    }
    std::printf("%-38s %10.3f %10s %7.2f   (target <= 0.75; the median of the rounds' ratios)\n",
                "  plain-double figure (ms)", Median(ours.plain_double_ms), "", Median(ratios));
    Row("sway CPU per press (ms)", ours.compositor_ms, bare.compositor_ms, 1.0);
    Row("resident after the presses (MiB)", ours.resident_mib, bare.resident_mib, 1.2);

    Measured ours_weston;
    Measured bare_weston;
    {
      OnWeston weston;
      for (int run = 0; run < kStartups; ++run) {
        weston.MeasureStartup(program, ours_weston);
        weston.MeasureStartup(floor, bare_weston);
      }
    }
    std::printf(
        "\nheadless weston (libdecor's frame; no input devices, so no presses): %d "
        "start-ups of each\n",
        kStartups);
    std::printf("%-38s %10s %10s %7s\n", "median", "program", "bare", "ratio");
    Row("start-up, exec to first frame (ms)", ours_weston.startup_ms, bare_weston.startup_ms, 1.1);
    Row("resident once shown (MiB)", ours_weston.resident_mib, bare_weston.resident_mib, 1.2);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wayland-program-benchmark: %s\n", error.what());
    return 1;
  }
}
