/*
 * Fills an SdBus by looking up each listed symbol by its name in the loaded library, and hands it
 * out only if every lookup succeeded.
 */
#include "platform/accessibility/atspi/sd_bus_library.h"

namespace platform::accessibility::atspi {

SdBus::SdBus() : library_("libsystemd.so.0") {}

std::unique_ptr<SdBus> SdBus::Load() {
  std::unique_ptr<SdBus> sd(new SdBus);
  bool complete = true;
  const auto find = [&](const char* name, auto& symbol) {
    // Find stands before the && so that a miss does not skip later lookups.
    complete = sd->library_.Find(name, symbol) && complete;
  };
#define PENTAGON_SD_BUS_FIND(name) find(#name, sd->name);
  PENTAGON_SD_BUS_FUNCTIONS(PENTAGON_SD_BUS_FIND)
#undef PENTAGON_SD_BUS_FIND
  find("sd_bus_object_vtable_format", sd->object_vtable_format);
  if (!complete) return nullptr;
  return sd;
}

SdBus::~SdBus() = default;

}  // namespace platform::accessibility::atspi
