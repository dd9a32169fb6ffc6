/*
 * Wraps a dlopen handle for the object's lifetime; a failed load leaves the handle null and the
 * reason in failure_ instead of throwing.
 */
#include "platform/posix/shared_library.h"

#include <dlfcn.h>

namespace platform::posix {

SharedLibrary::SharedLibrary(const char* name, Binding binding)
    : handle_(dlopen(name, (binding == Binding::kAtLoad ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL)) {
  if (handle_ != nullptr) return;
  // dlerror may return null, which must not reach the string.
  const char* why = dlerror();
  failure_ = std::string("cannot load ") + name + ": " + (why != nullptr ? why : "not found");
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* SharedLibrary::Address(const char* name) const {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

}  // namespace platform::posix
