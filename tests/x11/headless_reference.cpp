/*
 * Runs the program's start-up on a scripted headless backend and gathers pictures of the form
 * between user actions. A script step copies the screen as the previous step's input left it, then
 * sends the next input, so the order of the steps matters. The steps fill one local record by
 * reference, and a failed run throws instead of returning it.
 */
#include "tests/x11/headless_reference.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include "app/startup.h"
#include "platform/headless/headless_backend.h"

namespace x11_tests {

// The program's resources, embedded for this test by the build.
std::span<const platform::EmbeddedResource> ReferenceResources();

namespace {

using platform::HeadlessBackend;
using platform::Key;

Image Snapshot(const HeadlessBackend& screen) {
  Image image{.size = screen.ClientSize(), .pixels = {}};
  // Row by row from the top, so pixel (x, y) lands at index y * width + x.
  for (std::int32_t y = 0; y < image.size.height; ++y) {
    for (std::int32_t x = 0; x < image.size.width; ++x)
      image.pixels.push_back(screen.PixelAt({x, y}));
  }
  return image;
}

}  // namespace

ReferenceSequence RunReferenceSequence() {
  ReferenceSequence reference;
  auto backend = std::make_unique<HeadlessBackend>(ReferenceResources());
  // Set before the run, because the factory below moves the backend out and leaves this pointer
  // null.
  backend->SetScript({
      [&](HeadlessBackend& screen) {
        reference.at_start = Snapshot(screen);
        screen.PressKey(Key::kReturn);
        screen.ReleaseKey(Key::kReturn);
      },
      [&](HeadlessBackend& screen) {
        reference.after_return = Snapshot(screen);
        screen.ResizeForm(kEnlargedClient);
      },
      [&](HeadlessBackend& screen) {
        reference.after_enlarge = Snapshot(screen);
        // The centre is (293, 536), outside the initial 320 x 240 client area, so the click has to
        // follow the enlargement.
        screen.PressMouse(kButtonCentre);
        screen.ReleaseMouse(kButtonCentre);
      },
      [&](HeadlessBackend& screen) {
        reference.after_click = Snapshot(screen);
        screen.Minimize();
        screen.Restore();
      },
      [&](HeadlessBackend& screen) {
        reference.after_restore = Snapshot(screen);
        screen.PressKey(Key::kSpace);
        screen.ReleaseKey(Key::kSpace);
      },
      [&](HeadlessBackend& screen) {
        reference.after_space = Snapshot(screen);
        screen.Cover(kCovered);
        screen.Uncover();
        // Taken in the same step, straight after uncovering, since the form closes next.
        reference.after_cover = Snapshot(screen);
        screen.CloseForm();
      },
  });
  std::string errors;
  reference.exit_status = RunPentagonFractal(
      [&backend]() -> std::unique_ptr<platform::Backend> { return std::move(backend); },
      [&errors](std::string_view text) { errors += text; });
  if (reference.exit_status != 0) {
    throw std::runtime_error("the program failed on the headless backend: " + errors);
  }
  return reference;
}

}  // namespace x11_tests
