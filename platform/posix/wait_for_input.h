// The wait of a backend whose window system is one file descriptor (X11, Wayland): poll on it
// and on the event loop's other sources at once.
#pragma once

#include "platform/backend.h"

namespace platform::posix {

// Blocks until `connection` is readable (or closed), a source of `extra` is ready, or its
// timeout has passed; a signal also ends the wait. Throws EBackendError, naming `server`, when
// poll itself fails.
void WaitForInput(int connection, const ExtraWaits& extra, const char* server);

}  // namespace platform::posix
