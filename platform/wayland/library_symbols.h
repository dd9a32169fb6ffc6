// Finding a loaded library's functions by name, each into a pointer of its declared type.
#pragma once

#include <dlfcn.h>

namespace platform::wayland {

template <class Function>
bool FindFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace platform::wayland
