// libFuzzer target: a layout stream through the program's whole start-up on the headless
// backend, one press of the button (Return, which the focused button takes) and the close.
//
// Any layout must end in one of two ways: the program runs and ends with status 0, or it stops
// at start-up with a message and status 1. A crash, a sanitizer report, a hang, a window
// destroyed twice or before its children, or another ending is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "platform/headless/headless_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span layout(reinterpret_cast<const std::byte*>(data), size);
  const std::vector<platform::EmbeddedResource> resources{{"TFORM1", layout}, {"MAINICON", {}}};
  auto backend = std::make_unique<platform::HeadlessBackend>(resources);
  backend->OnWindowFault([](const std::string& fault) {
    std::fprintf(stderr, "window fault: %s\n", fault.c_str());
    std::abort();
  });
  backend->SetScript({
      [](platform::HeadlessBackend& screen) {
        screen.PressKey(platform::Key::kReturn);
        screen.ReleaseKey(platform::Key::kReturn);
      },
      [](platform::HeadlessBackend& screen) { screen.CloseForm(); },
  });
  std::string errors;
  const int status = RunPentagonFractal(
      [&backend]() -> std::unique_ptr<platform::Backend> { return std::move(backend); },
      [&errors](std::string_view text) { errors += text; });
  const bool clean_end = status == 0 && errors.empty();
  const bool refused = status == 1 && errors.starts_with("pentagon-fractal: ");
  if (!clean_end && !refused) {
    std::fprintf(stderr, "status %d, errors: %s\n", status, errors.c_str());
    std::abort();
  }
  return 0;
}
