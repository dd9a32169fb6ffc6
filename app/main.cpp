// pentagon-fractal: one window, one button; the button draws a figure of 9330 pentagons.
//
// Start reading at startup.cpp; the window is mainwindow/unit1.h, the figure
// fractal/pentagon_figure.h, and the class library they stand on platform/.
#include <cstdio>
#include <string_view>

#include "app/startup.h"
#include "platform/accessibility/platform_accessibility.h"
#include "platform/backend.h"

int main() {
  return RunPentagonFractal(
      platform::CreatePlatformBackend,
      [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); },
      platform::ShowFatalError, platform::accessibility::StartPlatformAccessibility);
}
