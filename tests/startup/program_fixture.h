// Runs the program's own start-up on the headless backend with a script of steps.
#pragma once

#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {

// A failure shown to the user, as the program's name and the message.
using ShownFailure = std::pair<std::string, std::string>;

struct ProgramRun {
  int exit_status = -1;
  std::string errors;
  std::vector<ShownFailure> shown;
};

// What start-up hands to its failure display during RunProgram.
inline std::vector<ShownFailure>& ShownFailures() {
  static std::vector<ShownFailure> shown;
  return shown;
}

inline void RecordShownFailure(std::string_view program, std::string_view message) {
  ShownFailures().emplace_back(program, message);
}

// `steps` run one by one whenever the event loop waits; the last should close the window.
inline ProgramRun RunProgram(std::span<const platform::EmbeddedResource> resources,
                             std::vector<platform::HeadlessBackend::Step> steps) {
  std::string errors;
  auto backend = std::make_unique<platform::HeadlessBackend>(resources);
  backend->SetScript(std::move(steps));
  ShownFailures().clear();
  const int status = RunPentagonFractal(
      [&backend]() -> std::unique_ptr<platform::Backend> { return std::move(backend); },
      [&errors](std::string_view text) { errors += text; }, RecordShownFailure);
  return {status, errors, std::exchange(ShownFailures(), {})};
}

using PixelSet = std::set<std::pair<std::int32_t, std::int32_t>>;

// The pixels of the whole figure in the form's client area, from the figure's lines and the
// class library's rasterizer, placed at the paint box.
PixelSet FigurePixels();

// The black pixels of the form's client area as the headless backend shows them; fails the
// test if any pixel is neither black nor the background.
PixelSet BlackPixels(const platform::HeadlessBackend& screen);

PixelSet ClippedTo(const PixelSet& pixels, const platform::Rect& area);

}  // namespace testing_support
