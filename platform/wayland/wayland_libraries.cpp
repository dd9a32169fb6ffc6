/*
 * Opens libwayland-client at run time and fills the table of function pointers through which the
 * backend calls it. Load is the one way in: it either returns an object with its pointers resolved
 * or throws an EBackendError.
 */
#include "platform/wayland/wayland_libraries.h"

#include "platform/backend.h"

namespace platform::wayland {
namespace {

// The pointer's type comes from the member passed in, so the name has to be that of the function
// the member was declared from.
template <class Function>
void Find(const posix::SharedLibrary& library, const char* name, Function& function) {
  if (!library.Find(name, function)) throw EBackendError(std::string("no function ") + name);
}

}  // namespace

// The soname of the library's current ABI, as Debian and every other distribution ship it.
WaylandLibraries::WaylandLibraries() : client_("libwayland-client.so.0") {}

std::unique_ptr<WaylandLibraries> WaylandLibraries::Load() {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<WaylandLibraries> libraries(new WaylandLibraries);
  if (!libraries->client_.IsOpen()) throw EBackendError(libraries->client_.Failure());
  libraries->Resolve();
  return libraries;
}

// Looking everything up at once makes a library that lacks a function fail here, by name, and not
// at a later call through a null pointer.
void WaylandLibraries::Resolve() {
  const posix::SharedLibrary& wl = client_;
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

WaylandLibraries::~WaylandLibraries() = default;

}  // namespace platform::wayland
