#include "platform/x11/xlib_library.h"

#include <string>

#include "platform/backend.h"

namespace platform::x11 {
namespace {

// The soname of the library's current ABI, as Debian and every other distribution ship it.
constexpr char kSoname[] = "libX11.so.6";

}  // namespace

// libX11 and libxcb call some 800 functions of each other's and of the C library's; bound as
// they are called, as they were when the program was linked with them, a run looks up only the
// few dozen it needs: 0.1 ms less start-up than binding them all as the library loads.
Xlib::Xlib() : library_(kSoname, posix::SharedLibrary::Binding::kOnFirstCall) {}

std::unique_ptr<Xlib> Xlib::Load() {
  std::unique_ptr<Xlib> xlib(new Xlib);
  if (!xlib->library_.IsOpen()) throw EBackendError(xlib->library_.Failure());
  const auto find = [&xlib](const char* name, auto& function) {
    if (!xlib->library_.Find(name, function)) {
      throw EBackendError(std::string(kSoname) + " has no function " + name);
    }
  };
#define PENTAGON_XLIB_FIND(name) find(#name, xlib->name);
  PENTAGON_XLIB_FUNCTIONS(PENTAGON_XLIB_FIND)
#undef PENTAGON_XLIB_FIND
  find("_XGetRequest", xlib->GetRequest);
  find("_XSend", xlib->Send);
  return xlib;
}

}  // namespace platform::x11
