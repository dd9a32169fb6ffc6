// gdi_line_probe: draws lines one at a time with GDI and writes the pixels each one set;
// with --check it also compares them with platform::RasterizeLine.
//
//   gdi_line_probe [--surface dib|window] [--readback bitblt|getpixel] [--origin X Y]
//                  [--clip L T R B] [--clip-region L T R B] [--check] LINES [PIXELS]
//
// LINES holds one line "x1 y1 x2 y2" per text line (blank lines and lines starting with '#'
// are skipped). PIXELS, if given, receives "# visible L T R B" and then, per line,
// "x1 y1 x2 y2 n x y x y ..." with the n pixels in logical coordinates, row by row.
// --clip is a logical rectangle (IntersectClipRect), --clip-region a device rectangle
// (SelectClipRgn); the viewport origin defaults to (64, 64) on a 768 x 768 surface.
// Exit status: 0 on success, 1 if --check found a difference, 2 on bad usage or input.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/win32/gdi_line_capture.h"
#include "platform/raster/line_raster.h"

namespace {

struct Line {
  platform::Point from;
  platform::Point to;
};

struct Arguments {
  gdiprobe::CaptureOptions capture;
  bool check = false;
  std::string lines_path;
  std::string pixels_path;
};

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "gdi_line_probe: " << problem << "\n"
            << "usage: gdi_line_probe [--surface dib|window] [--readback bitblt|getpixel]\n"
            << "       [--origin X Y] [--clip L T R B] [--clip-region L T R B] [--check]\n"
            << "       LINES [PIXELS]\n";
  std::exit(2);
}

std::int32_t ParseInt(char** argv, int& i, int argc) {
  if (++i >= argc) Usage("missing number after an option");
  char* end = nullptr;
  const long value = std::strtol(argv[i], &end, 10);
  if (*end != '\0') Usage(std::string("not a number: ") + argv[i]);
  return static_cast<std::int32_t>(value);
}

platform::Rect ParseRect(char** argv, int& i, int argc) {
  platform::Rect r;
  r.left = ParseInt(argv, i, argc);
  r.top = ParseInt(argv, i, argc);
  r.right = ParseInt(argv, i, argc);
  r.bottom = ParseInt(argv, i, argc);
  return r;
}

Arguments ParseArguments(int argc, char** argv) {
  Arguments args;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--surface" && i + 1 < argc) {
      const std::string kind = argv[++i];
      if (kind == "dib") {
        args.capture.surface = gdiprobe::Surface::kMemoryDib;
      } else if (kind == "window") {
        args.capture.surface = gdiprobe::Surface::kWindow;
      } else {
        Usage("unknown surface " + kind);
      }
    } else if (arg == "--readback" && i + 1 < argc) {
      const std::string kind = argv[++i];
      if (kind == "bitblt") {
        args.capture.readback = gdiprobe::Readback::kBitBlt;
      } else if (kind == "getpixel") {
        args.capture.readback = gdiprobe::Readback::kGetPixel;
      } else {
        Usage("unknown readback " + kind);
      }
    } else if (arg == "--origin") {
      args.capture.origin.x = ParseInt(argv, i, argc);
      args.capture.origin.y = ParseInt(argv, i, argc);
    } else if (arg == "--clip") {
      args.capture.clip = ParseRect(argv, i, argc);
    } else if (arg == "--clip-region") {
      args.capture.clip_region = ParseRect(argv, i, argc);
    } else if (arg == "--check") {
      args.check = true;
    } else if (arg.starts_with("--")) {
      Usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty() || files.size() > 2) Usage("expected LINES [PIXELS]");
  args.lines_path = files[0];
  if (files.size() == 2) args.pixels_path = files[1];
  return args;
}

std::vector<Line> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) Usage("cannot read " + path);
  std::vector<Line> lines;
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    Line line;
    if (!(fields >> line.from.x >> line.from.y >> line.to.x >> line.to.y)) {
      Usage("bad line in " + path + ": " + text);
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<platform::Point> ExpectedPixels(const Line& line, const platform::Rect& visible) {
  std::vector<platform::Point> all;
  platform::RasterizeLine(line.from, line.to, all);
  std::vector<platform::Point> shown;
  for (platform::Point p : all) {
    if (visible.Contains(p)) shown.push_back(p);
  }
  std::sort(shown.begin(), shown.end(), [](platform::Point a, platform::Point b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return shown;
}

void WritePixels(std::ostream& out, const std::vector<platform::Point>& pixels) {
  out << pixels.size();
  for (platform::Point p : pixels) out << ' ' << p.x << ' ' << p.y;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = ParseArguments(argc, argv);
  const std::vector<Line> lines = ReadLines(args.lines_path);
  try {
    gdiprobe::GdiLineCapture capture(args.capture);
    const platform::Rect visible = capture.Visible();
    std::ofstream pixels_out;
    if (!args.pixels_path.empty()) {
      pixels_out.open(args.pixels_path, std::ios::binary);  // plain \n line ends
      if (!pixels_out) Usage("cannot write " + args.pixels_path);
      pixels_out << "# visible " << visible.left << ' ' << visible.top << ' ' << visible.right
                 << ' ' << visible.bottom << '\n';
    }
    std::size_t mismatches = 0;
    for (const Line& line : lines) {
      const std::vector<platform::Point> drawn = capture.Draw(line.from, line.to);
      if (pixels_out.is_open()) {
        pixels_out << line.from.x << ' ' << line.from.y << ' ' << line.to.x << ' ' << line.to.y
                   << ' ';
        WritePixels(pixels_out, drawn);
        pixels_out << '\n';
      }
      if (args.check) {
        const std::vector<platform::Point> expected = ExpectedPixels(line, visible);
        if (drawn != expected) {
          if (++mismatches <= 20) {
            std::cout << "mismatch " << line.from.x << ' ' << line.from.y << ' ' << line.to.x << ' '
                      << line.to.y << "\n  gdi:  ";
            WritePixels(std::cout, drawn);
            std::cout << "\n  ours: ";
            WritePixels(std::cout, expected);
            std::cout << '\n';
          }
        }
      }
    }
    std::cout << lines.size() << " lines drawn";
    if (args.check) std::cout << ", " << mismatches << " differ from RasterizeLine";
    std::cout << '\n';
    return mismatches == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "gdi_line_probe: " << error.what() << '\n';
    return 2;
  }
}
