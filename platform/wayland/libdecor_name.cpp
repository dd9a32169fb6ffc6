/*
 * Returns the library name that the build supplies as a macro.
 */
#include "platform/wayland/libdecor_name.h"

namespace platform::wayland {

const char* LibdecorName() {
  return PENTAGON_FRACTAL_LIBDECOR_NAME;
}

}  // namespace platform::wayland
