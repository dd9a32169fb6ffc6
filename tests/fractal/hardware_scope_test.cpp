// The hardware format's Scope: the figure comes out the same whatever x87 control word the
// caller left behind (as some 32-bit Windows run-times start with 53-bit precision) as from
// the control word it needs, and the caller gets its control word back.
#include "fractal/extended_format.h"

#if PENTAGON_FRACTAL_HAS_HARDWARE_EXTENDED

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "fractal/pentagon_figure.h"
#include "fractal/recording_surface.h"
#include "tests/fractal/figure_lines.h"

namespace {

std::uint16_t ControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void LoadControlWord(std::uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word) : "memory");
}

// Puts the test's own control word back however the test ends.
class ControlWordRestorer {
 public:
  ControlWordRestorer() : saved_(ControlWord()) {}
  ~ControlWordRestorer() { LoadControlWord(saved_); }
  ControlWordRestorer(const ControlWordRestorer&) = delete;
  ControlWordRestorer& operator=(const ControlWordRestorer&) = delete;

 private:
  std::uint16_t saved_;
};

struct CallerControlWord {
  const char* name;
  std::uint16_t word;  // all exceptions masked; bits 8-9 precision, 10-11 rounding

  friend void PrintTo(const CallerControlWord& caller, std::ostream* out) { *out << caller.name; }
};

// Each entry point of the figure, drawing end points that only a 64-bit significand rounds
// right: the figure's halves at y = 122.5, and the tie pentagon's vertex 0.
struct EntryPoint {
  const char* name;
  std::vector<fractal::Line> (*draw)();
};

std::vector<fractal::Line> StarLines() {
  fractal::RecordingSurface recording;
  fractal::PentagonFigure<fractal::HardwareExtended>(recording).Draw_Star(4, 300.0, 250.0, 85.0,
                                                                          1.5707963267948966);
  return recording.Lines();
}

using fractal::HardwareExtended;

const EntryPoint kEntryPoints[] = {
    {"FractalClick", fractal_test::FigureLines<HardwareExtended>},
    {"Draw_Star", StarLines},
    {"Draw_Pentagon", fractal_test::TiePentagonLines<HardwareExtended>},
};

// 64-bit precision, rounding to nearest, all exceptions masked: the state the figure needs.
constexpr std::uint16_t kExtendedNearest = 0x037F;

class HardwareScopeTest : public testing::TestWithParam<CallerControlWord> {};

TEST_P(HardwareScopeTest, DrawsTheExactFigureAndRestoresTheControlWord) {
  for (const EntryPoint& entry : kEntryPoints) {
    const ControlWordRestorer restorer;
    LoadControlWord(kExtendedNearest);
    const std::vector<fractal::Line> expected = entry.draw();
    LoadControlWord(GetParam().word);
    const std::vector<fractal::Line> drawn = entry.draw();
    EXPECT_EQ(ControlWord(), GetParam().word) << entry.name;
    EXPECT_TRUE(drawn == expected) << entry.name;
  }
}

INSTANTIATE_TEST_SUITE_P(CallerState, HardwareScopeTest,
                         testing::Values(CallerControlWord{"Precision53Nearest", 0x027F},
                                         CallerControlWord{"Precision24Upward", 0x087F},
                                         CallerControlWord{"Precision64TowardZero", 0x0F7F}),
                         [](const testing::TestParamInfo<CallerControlWord>& param) {
                           return param.param.name;
                         });

}  // namespace

#endif
