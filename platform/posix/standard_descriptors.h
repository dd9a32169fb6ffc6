// The process's standard descriptors, made safe before the connection to the window system
// opens.
#pragma once

namespace platform::posix {

// Opens /dev/null on each of file descriptors 0, 1 and 2 that is closed. A program started
// with standard error closed would otherwise get its connection to the X server or the
// Wayland compositor as descriptor 2, and the first message any library writes to standard
// error (fontconfig warns of a missing configuration) would go into that protocol stream.
void OpenClosedStandardDescriptors();

}  // namespace platform::posix
