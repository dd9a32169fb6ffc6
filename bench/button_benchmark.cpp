// The button's two repaints of a press with Space (pressed, then released), as the backends
// that paint their own buttons make them: painted afresh each time, and taken from the looks
// painted once (ButtonLooks). The program's button, 107 x 32 with its caption. Compare medians:
//   button-benchmark --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// It is built with the program's own compiler flags, so measure a release build.
#include <benchmark/benchmark.h>

#include <optional>

#include "platform/raster/button_looks.h"
#include "platform/raster/button_painter.h"
#include "platform/text/caption_font.h"

namespace {

constexpr platform::Size kButton{107, 32};
constexpr platform::ButtonLook kPressed{
    .pressed = true, .focused = true, .hot = false, .window_active = true};
constexpr platform::ButtonLook kReleased{.focused = true, .window_active = true};

const platform::text::CaptionPixels* Caption() {
  static const std::optional<platform::text::CaptionPixels> caption =
      platform::text::RenderCaption("Fractal");
  return caption ? &*caption : nullptr;
}

void PaintedAfresh(benchmark::State& state) {
  const platform::text::CaptionPixels* caption = Caption();
  for (auto _ : state) {
    for (const platform::ButtonLook look : {kPressed, kReleased}) {
      platform::PixelImage image(kButton, {});
      platform::PaintButton(image.View(), caption, look);
      benchmark::DoNotOptimize(image.Pixels().data());
    }
  }
}
BENCHMARK(PaintedAfresh);

void PaintedOnce(benchmark::State& state) {
  const platform::text::CaptionPixels* caption = Caption();
  platform::ButtonLooks looks;
  for (auto _ : state) {
    for (const platform::ButtonLook look : {kPressed, kReleased}) {
      const platform::PixelImage& image = looks.Image(kButton, caption, look);
      benchmark::DoNotOptimize(image.Pixels().data());
    }
  }
}
BENCHMARK(PaintedOnce);

}  // namespace

BENCHMARK_MAIN();
