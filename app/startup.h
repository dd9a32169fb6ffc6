// Start-up: the program from its first step to its last.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/accessibility/platform_accessibility.h"
#include "platform/backend.h"
#include "platform/core/error_output.h"

class TApplication;

using BackendFactory = std::function<std::unique_ptr<platform::Backend>()>;
// Starts the platform's bridge to assistive technology for the application, or gives null.
using AccessibilityStarter =
    std::function<std::unique_ptr<platform::accessibility::PlatformAccessibility>(
        TApplication& application, const std::string& name)>;
// Shows the user a failure that ends the program: its name and the message.
using FailureDisplay = void (*)(std::string_view program, std::string_view message);

inline constexpr std::string_view kProgramName = "pentagon-fractal";

// Runs the program on the backend `connect` makes, with the bridge to assistive technology
// that `start_accessibility` starts once the window exists, and returns its exit status. What ends
// the program early (no window system, a missing or damaged layout, a lost connection) is written
// to `errors` as "pentagon-fractal: <message>", handed to `show_failure` if there is one, and
// gives the status 1.
int RunPentagonFractal(const BackendFactory& connect, const TErrorOutput& errors,
                       FailureDisplay show_failure = nullptr,
                       const AccessibilityStarter& start_accessibility = nullptr);
