#include "platform/wayland/wayland_libraries.h"

#include "platform/wayland/library_symbols.h"

#include "platform/backend.h"

namespace platform::wayland {
namespace {

// The soname of the library's current ABI, as Debian and every other distribution ship it.
constexpr char kClient[] = "libwayland-client.so.0";

void* Open(const char* soname) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    throw EBackendError(std::string("cannot load ") + soname + ": " +
                        (why != nullptr ? why : "not found"));
  }
  return library;
}

template <class Function>
void Find(void* library, const char* name, Function& function) {
  if (!FindFunction(library, name, function)) {
    throw EBackendError(std::string("no function ") + name);
  }
}

}  // namespace

std::unique_ptr<WaylandLibraries> WaylandLibraries::Load() {
  std::unique_ptr<WaylandLibraries> libraries(new WaylandLibraries);
  libraries->client_ = Open(kClient);
  libraries->Resolve();
  return libraries;
}

void WaylandLibraries::Resolve() {
  void* wl = client_;
  Find(wl, "wl_display_connect", DisplayConnect);
  Find(wl, "wl_display_disconnect", DisplayDisconnect);
  Find(wl, "wl_display_get_fd", DisplayGetFd);
  Find(wl, "wl_display_dispatch_pending", DisplayDispatchPending);
  Find(wl, "wl_display_get_error", DisplayGetError);
  Find(wl, "wl_display_get_protocol_error", DisplayGetProtocolError);
  Find(wl, "wl_display_flush", DisplayFlush);
  Find(wl, "wl_display_roundtrip", DisplayRoundtrip);
  Find(wl, "wl_display_prepare_read", DisplayPrepareRead);
  Find(wl, "wl_display_read_events", DisplayReadEvents);
  Find(wl, "wl_display_cancel_read", DisplayCancelRead);
  Find(wl, "wl_proxy_marshal_flags", ProxyMarshalFlags);
  Find(wl, "wl_proxy_add_listener", ProxyAddListener);
  Find(wl, "wl_proxy_destroy", ProxyDestroy);
  Find(wl, "wl_proxy_get_version", ProxyGetVersion);
}

WaylandLibraries::~WaylandLibraries() {
  if (client_ != nullptr) dlclose(client_);
}

}  // namespace platform::wayland
