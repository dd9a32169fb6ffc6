// Measures the program on Xvfb from outside, as a user would meet it:
// - start-up: from exec to the moment its window is mapped (MapNotify on the root window);
// - per press of the button (Return, with the window enlarged so that the whole figure shows):
//   the CPU time of the program and of the X server;
// - the program's resident memory after drawing.
// Times come from the kernel's per-task run time (/proc/<pid>/task/*/schedstat), in ns.
//
// Usage: x11-program-benchmark [program]   (the program defaults to the one built here)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/x11/program_process.h"
#include "tests/x11/x_session.h"
#include "tests/x11/xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using x11_tests::ProgramProcess;
using x11_tests::WindowId;
using x11_tests::XSession;
using x11_tests::XvfbServer;

constexpr int kStartups = 30;
constexpr int kPresses = 200;
constexpr auto kPatience = 10s;
constexpr platform::Point kClientOrigin{419, 145};
constexpr platform::Point kButtonCorner{240, 520};
constexpr platform::Point kButtonCentre{240 + 53, 520 + 16};

// CPU time of all threads of `pid`, in ns.
double CpuNanoseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) throw std::runtime_error("no " + tasks);
  double total = 0;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    double run_time = 0;
    schedstat >> run_time;
    total += run_time;
  }
  closedir(directory);
  return total;
}

double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  throw std::runtime_error("no VmRSS");
}

// A connection of the benchmark's own that watches windows map and reads single pixels.
class Observer {
 public:
  explicit Observer(const std::string& display_name)
      : display_(XOpenDisplay(display_name.c_str())) {
    if (display_ == nullptr) throw std::runtime_error("cannot open " + display_name);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~Observer() { XCloseDisplay(display_); }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // Blocks until a top-level window maps; returns the time it was seen.
  Clock::time_point AwaitMap() {
    while (true) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MapNotify) return Clock::now();
    }
  }

  unsigned long PixelAt(WindowId window, platform::Point p) {
    XImage* image = XGetImage(display_, window, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) throw std::runtime_error("XGetImage failed");
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  void AwaitPixel(WindowId window, platform::Point p, unsigned long pixel) {
    const auto deadline = Clock::now() + kPatience;
    while (PixelAt(window, p) != pixel) {
      if (Clock::now() > deadline) throw std::runtime_error("the program does not answer");
      std::this_thread::sleep_for(200us);
    }
  }

 private:
  Display* display_;
};

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

void CloseProgram(XSession& session, WindowId window, ProgramProcess& program) {
  session.SendDeleteWindow(window);
  if (!program.WaitForEnd(kPatience)) throw std::runtime_error("the program does not end");
}

void MeasureStartup(const std::string& path, const XvfbServer& server) {
  XSession session(server.display_name());
  Observer observer(server.display_name());
  std::vector<double> milliseconds;
  for (int run = 0; run < kStartups; ++run) {
    const Clock::time_point exec = Clock::now();
    ProgramProcess program(path, server.display_name());
    const Clock::time_point mapped = observer.AwaitMap();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(mapped - exec).count());
    CloseProgram(session, session.WaitForWindowOf(program.pid(), kPatience), program);
  }
  std::printf("start-up, exec to window mapped: median %.2f ms, best %.2f ms (%d runs)\n",
              Median(milliseconds), *std::ranges::min_element(milliseconds), kStartups);
}

// Presses the button with the mouse and lets go outside it (no click); returns once the
// program has painted the button up again, which it does only after every earlier event.
void Ping(XSession& session, Observer& observer, WindowId window) {
  constexpr unsigned long kWhite = 0xFFFFFF;
  constexpr unsigned long kDarkShadow = 0x696969;
  session.MovePointer({kClientOrigin.x + kButtonCentre.x, kClientOrigin.y + kButtonCentre.y});
  session.PressLeftButton();
  observer.AwaitPixel(window, kButtonCorner, kDarkShadow);
  session.MovePointer({kClientOrigin.x + kButtonCentre.x, kClientOrigin.y + 600});
  session.ReleaseLeftButton();
  observer.AwaitPixel(window, kButtonCorner, kWhite);
}

struct CpuUse {
  double program;
  double server;
};

template <class Work>
CpuUse Measure(pid_t program, pid_t server, Work work) {
  const double program_before = CpuNanoseconds(program);
  const double server_before = CpuNanoseconds(server);
  work();
  return {CpuNanoseconds(program) - program_before, CpuNanoseconds(server) - server_before};
}

void MeasurePresses(const std::string& path, const XvfbServer& server) {
  XSession session(server.display_name());
  Observer observer(server.display_name());
  ProgramProcess program(path, server.display_name());
  const WindowId window = session.WaitForWindowOf(program.pid(), kPatience);
  if (window == 0 || !session.WaitForFocus(window, kPatience)) {
    throw std::runtime_error("the program's window does not show");
  }
  session.Resize(window, {620, 580});
  Ping(session, observer, window);  // the button painted once: its font is loaded

  const CpuUse ping =
      Measure(program.pid(), server.pid(), [&] { Ping(session, observer, window); });
  const CpuUse presses = Measure(program.pid(), server.pid(), [&] {
    for (int press = 0; press < kPresses; ++press) {
      session.PressKey("Return");
      session.ReleaseKey("Return");
    }
    Ping(session, observer, window);
  });
  const double resident = ResidentMegabytes(program.pid());
  CloseProgram(session, window, program);

  std::printf("per press (%d presses of Return, whole figure):\n", kPresses);
  std::printf("  program CPU:  %.3f ms\n", (presses.program - ping.program) / kPresses / 1e6);
  std::printf("  X server CPU: %.3f ms\n", (presses.server - ping.server) / kPresses / 1e6);
  std::printf("resident memory after drawing: %.2f MiB (VmRSS)\n", resident);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : PENTAGON_FRACTAL_PROGRAM;
  try {
    XvfbServer server;
    MeasureStartup(path, server);
    MeasurePresses(path, server);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "x11-program-benchmark: %s\n", error.what());
    return 1;
  }
}
