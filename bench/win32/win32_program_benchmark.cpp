// Measures the Windows program from outside, under Wine (or Windows), as a user meets it: the
// time from a press of Space to the whole figure on the screen, side by side with two bare Win32
// windows that draw the same lines (bare_window.h), one with MoveToEx/LineTo, one with a single
// PolyPolyline. Each program in turn, in rounds: started, enlarged so that the whole figure
// shows, pressed once to load what a press needs (and its figure checked pixel for pixel), then
// pressed kPressesPerRound times, each press kSpacingMs after the window was erased and shown
// erased. A press has reached the screen when a pixel that only the figure's last line sets
// shows black on the screen's DC. Prints the medians and their ratios to the bare LineTo window.
//
// Usage: win32-program-benchmark [program bare-lineto bare-polypolyline]
//   (by default the ones built here, by their paths under Wine's drive Z:)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/raster/line_raster.h"
#include "tests/support/figure_segments.h"
#include "tests/support/win32/figure_pixels.h"
#include "tests/support/win32/program_process.h"
#include "tests/support/win32/screen_pixels.h"

namespace {

using platform::Point;
using win32_tests::kPaintBox;

constexpr int kRounds = 7;
constexpr int kPressesPerRound = 15;
constexpr DWORD kSpacingMs = 50;
constexpr double kPatienceMs = 10000;
constexpr SIZE kEnlarged{600, 560};  // shows the whole paint box
constexpr COLORREF kBlack = RGB(0, 0, 0);

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double NowMs() {
  LARGE_INTEGER counter;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A pixel of the client area that one of the figure's last lines sets and no other line does:
// of the last line that has one. (Every pixel of the very last line is set before it.)
struct Probe {
  POINT client;
  std::size_t lines_after;  // lines of the figure drawn after the probe's line
};

Probe LastLinePixel() {
  const std::vector<platform::LineSegment> lines = figure_support::FigureSegments();
  const int width = kPaintBox.Width();
  const auto inside = [&](Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < width && p.y < kPaintBox.Height();
  };
  std::vector<int> hits(static_cast<std::size_t>(width) * kPaintBox.Height());
  const auto hit = [&](Point p) -> int& {
    return hits[static_cast<std::size_t>(p.y) * width + p.x];
  };
  std::vector<Point> pixels;
  for (const platform::LineSegment& line : lines) {
    pixels.clear();
    platform::RasterizeLine(line.from, line.to, pixels);
    for (const Point p : pixels) {
      if (inside(p)) ++hit(p);
    }
  }
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    pixels.clear();
    platform::RasterizeLine(line->from, line->to, pixels);
    for (const Point p : pixels) {
      if (inside(p) && hit(p) == 1) {
        return {{p.x + kPaintBox.left, p.y + kPaintBox.top},
                static_cast<std::size_t>(line - lines.rbegin())};
      }
    }
  }
  throw std::runtime_error("no line of the figure has a pixel of its own");
}

// One pixel of the screen, read as the user sees it.
class ScreenPixel {
 public:
  ScreenPixel(HWND window, POINT client) : screen_(GetDC(nullptr)), at_(client) {
    ClientToScreen(window, &at_);
  }
  ~ScreenPixel() { ReleaseDC(nullptr, screen_); }
  ScreenPixel(const ScreenPixel&) = delete;
  ScreenPixel& operator=(const ScreenPixel&) = delete;

  // Waits until the pixel shows `color`; returns the time it first did.
  double AwaitColor(COLORREF color) const {
    const double start = NowMs();
    while (true) {
      const double now = NowMs();
      if (GetPixel(screen_, at_.x, at_.y) == color) return now;
      if (now - start > kPatienceMs) throw std::runtime_error("the screen does not change");
      Sleep(0);
    }
  }

 private:
  HDC screen_;
  POINT at_;
};

void PressSpace() {
  INPUT keys[2]{};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_SPACE;
    key.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC));
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  if (SendInput(2, keys, sizeof(INPUT)) != 2) throw std::runtime_error("SendInput failed");
}

// Whether the paint box on the screen shows exactly the figure's pixels in black.
bool ShowsTheFigure(HWND window) {
  const std::vector<Point> expected =
      win32_tests::ExpectedFigurePixels({0, 0, kEnlarged.cx, kEnlarged.cy});
  const win32_tests::ClientPixels pixels = win32_tests::CaptureClient(window);
  std::vector<Point> black;
  for (std::int32_t y = kPaintBox.top; y < kPaintBox.bottom; ++y) {
    for (std::int32_t x = kPaintBox.left; x < kPaintBox.right; ++x) {
      if (pixels.At({x, y}) == kBlack) black.push_back({x, y});
    }
  }
  return black == expected;
}

class Program {
 public:
  Program(const char* name, std::wstring path) : name_(name), path_(std::move(path)) {}

  const char* Name() const { return name_; }

  void MeasureRound(const Probe& probe) {
    win32_tests::RunningProgram program(path_);
    program.ResizeClient(kEnlarged);
    const HWND window = program.Window();
    const ScreenPixel pixel(window, probe.client);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    pixel.AwaitColor(background);
    PressSpace();
    pixel.AwaitColor(kBlack);
    if (!ShowsTheFigure(window))
      throw std::runtime_error(std::string(name_) + " draws another figure");
    std::vector<double> presses;
    for (int press = 0; press < kPressesPerRound; ++press) {
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
      pixel.AwaitColor(background);
      Sleep(kSpacingMs);
      const double pressed = NowMs();
      PressSpace();
      presses.push_back(pixel.AwaitColor(kBlack) - pressed);
    }
    round_medians_.push_back(Median(presses));
    all_.insert(all_.end(), presses.begin(), presses.end());
    program.Close();
    if (!program.WaitForExit(static_cast<DWORD>(kPatienceMs))) {
      throw std::runtime_error(std::string(name_) + " does not end");
    }
  }

  double MedianMs() const { return Median(all_); }
  const std::vector<double>& RoundMedians() const { return round_medians_; }

 private:
  const char* name_;
  std::wstring path_;
  std::vector<double> round_medians_;
  std::vector<double> all_;
};

void Report(const std::vector<Program>& programs, const Probe& probe) {
  std::printf(
      "%d rounds of %d presses of each, from a press of Space to the figure on the screen\n"
      "(to the last pixel of its own of a line, with %zu lines after it)\n",
      kRounds, kPressesPerRound, probe.lines_after);
  std::printf("%-20s %10s %8s   %s\n", "median (ms)", "press", "ratio", "rounds' medians");
  const double floor = programs[1].MedianMs();
  for (const Program& program : programs) {
    std::printf("%-20s %10.2f %8.2f  ", program.Name(), program.MedianMs(),
                program.MedianMs() / floor);
    for (const double round : program.RoundMedians()) std::printf(" %.1f", round);
    std::printf("\n");
  }
  std::printf("(ratio: to the bare LineTo window)\n");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 1 && argc != 4) {
      std::fprintf(stderr,
                   "usage: win32-program-benchmark [program bare-lineto bare-polypolyline]\n");
      return 2;
    }
    const auto path = [&](int index, const wchar_t* built) {
      return argc == 4 ? std::wstring(argv[index], argv[index] + std::strlen(argv[index]))
                       : std::wstring(built);
    };
    std::vector<Program> programs{
        {"program", path(1, PENTAGON_FRACTAL_PROGRAM)},
        {"bare LineTo", path(2, PENTAGON_FRACTAL_BARE_LINETO)},
        {"bare PolyPolyline", path(3, PENTAGON_FRACTAL_BARE_POLYPOLYLINE)}};
    const Probe probe = LastLinePixel();
    for (int round = 0; round < kRounds; ++round) {
      for (Program& program : programs) program.MeasureRound(probe);
    }
    Report(programs, probe);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "win32-program-benchmark: %s\n", error.what());
    return 1;
  }
}
