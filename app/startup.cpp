// The program's start-up, in the order the class library expects:
//   1. the libraries initialise: the widget set and the application object come into being;
//   2. forms must have a layout resource of their own class;
//   3. the application is initialised (its icon);
//   4. the main window Form1 is created from its layout, its window still hidden;
//   5. the event loop runs until the main window is closed, the bridge to assistive technology
//      watching for one meanwhile;
//   6. the libraries finalise in reverse order, freeing the window and its controls.
#include "app/startup.h"

#include <exception>
#include <string>
#include <string_view>

#include "mainwindow/unit1.h"
#include "platform/core/exceptions.h"
#include "platform/core/libraries.h"

namespace {

// Reached once the libraries are gone, windows and all.
int Fail(std::string_view message, const TErrorOutput& errors, FailureDisplay show_failure) {
  errors(std::string(kProgramName) + ": " + std::string(message) + '\n');
  if (show_failure != nullptr) show_failure(kProgramName, message);
  return 1;
}

}  // namespace

int RunPentagonFractal(const BackendFactory& connect, const TErrorOutput& errors,
                       FailureDisplay show_failure,
                       const AccessibilityStarter& start_accessibility) {
  try {
    TPlatformLibraries libraries(connect(), errors);
    RequireDerivedFormResource = true;
    Application->Initialize();
    Application->CreateForm(Form1);
    // Goes before the libraries, with the event loop it served.
    const auto accessibility = start_accessibility != nullptr
                                   ? start_accessibility(*Application, std::string(kProgramName))
                                   : nullptr;
    Application->Run();
    return 0;
  } catch (const std::exception& error) {
    return Fail(error.what(), errors, show_failure);
  } catch (...) {
    return Fail("an unknown exception ended the program", errors, show_failure);
  }
}
