// The platform's bridge to assistive technology (screen readers, switch devices, test
// tools): started once the main form exists, it watches for one and, while one is there,
// publishes the application's accessibility tree (accessible_tree.h) to it.
#pragma once

#include <memory>
#include <string>

class TApplication;

namespace platform::accessibility {

class PlatformAccessibility {
 public:
  virtual ~PlatformAccessibility() = default;
};

// The bridge of the platform the program is linked with, for `application` named `name`; null
// where there is nothing to do: no bus to find an assistive technology on
// (Linux), or a window system whose own controls speak to it (Windows). Everything it needs
// beyond looking at the environment waits for the event loop.
std::unique_ptr<PlatformAccessibility> StartPlatformAccessibility(TApplication& application,
                                                                  const std::string& name);

}  // namespace platform::accessibility
