// The name under which the Wayland backend loads libdecor: its soname in the program. Each
// program defines it (libdecor_name.cpp, built into it by pentagon_add_program), so that a
// test can build a copy of the program for which libdecor is missing.
#pragma once

namespace platform::wayland {

const char* LibdecorName();

}  // namespace platform::wayland
