#include "platform/accessibility/atspi/sd_bus_library.h"

#include <dlfcn.h>

namespace platform::accessibility::atspi {

std::unique_ptr<SdBus> SdBus::Load() {
  std::unique_ptr<SdBus> sd(new SdBus);
  sd->library_ = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (sd->library_ == nullptr) return nullptr;
  bool complete = true;
  const auto find = [&](auto& function, const char* name) {
    function =
        reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(sd->library_, name));
    complete = complete && function != nullptr;
  };
#define PENTAGON_SD_BUS_FIND(name) find(sd->name, #name);
  PENTAGON_SD_BUS_FUNCTIONS(PENTAGON_SD_BUS_FIND)
#undef PENTAGON_SD_BUS_FIND
  sd->object_vtable_format =
      static_cast<const unsigned*>(dlsym(sd->library_, "sd_bus_object_vtable_format"));
  if (!complete || sd->object_vtable_format == nullptr) return nullptr;
  return sd;
}

SdBus::~SdBus() {
  if (library_ != nullptr) dlclose(library_);
}

}  // namespace platform::accessibility::atspi
