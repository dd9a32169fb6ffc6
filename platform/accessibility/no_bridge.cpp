// Windows: the native window and its BUTTON reach MSAA and UI Automation through the
// system's own proxies, so there is no bridge of ours to start.
#include "platform/accessibility/platform_accessibility.h"

namespace platform::accessibility {

std::unique_ptr<PlatformAccessibility> StartPlatformAccessibility(TApplication&,
                                                                  const std::string&) {
  return nullptr;
}

}  // namespace platform::accessibility
