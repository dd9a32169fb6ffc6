// libwayland-client, loaded when the program runs on Wayland (xkb_library.h and
// cursor_library.h load the keyboard's and the pointer's libraries when they are needed).
//
// Linked in, the library (and libffi behind it) would be mapped and relocated at every
// start-up, also on X11. Loaded with dlopen instead, it costs the X11 program nothing. Their
// declarations still come from their own headers: each function is called through a pointer of
// exactly its declared type. The protocols' requests are sent through the library's one marshalling
// call, as the generated inline wrappers do (those wrappers call the library's functions directly,
// so they are not used here: a use of one would not link).
#pragma once

#include <wayland-client-core.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/posix/shared_library.h"

namespace platform::wayland {

class WaylandLibraries {
 public:
  // Loads the library, or throws EBackendError.
  static std::unique_ptr<WaylandLibraries> Load();

  // Closes the libraries. Everything obtained from them must be released before.
  ~WaylandLibraries();
  WaylandLibraries(const WaylandLibraries&) = delete;
  WaylandLibraries& operator=(const WaylandLibraries&) = delete;

  // A request without a new object, on any proxy.
  template <class Object, class... Args>
  void Request(Object* object, std::uint32_t opcode, Args... args) const {
    wl_proxy* proxy = reinterpret_cast<wl_proxy*>(object);
    ProxyMarshalFlags(proxy, opcode, nullptr, ProxyGetVersion(proxy), 0, args...);
  }
  // A request that makes an object of `interface`, at the version of `object`; the new id's
  // place among `args` holds nullptr, as in the protocol's argument list.
  template <class Result, class Object, class... Args>
  Result* Create(Object* object, std::uint32_t opcode, const wl_interface& interface,
                 Args... args) const {
    wl_proxy* proxy = reinterpret_cast<wl_proxy*>(object);
    return reinterpret_cast<Result*>(
        ProxyMarshalFlags(proxy, opcode, &interface, ProxyGetVersion(proxy), 0, args...));
  }
  // A destructor request: the proxy goes with it.
  template <class Object, class... Args>
  void Destroy(Object* object, std::uint32_t opcode, Args... args) const {
    if (object == nullptr) return;
    wl_proxy* proxy = reinterpret_cast<wl_proxy*>(object);
    ProxyMarshalFlags(proxy, opcode, nullptr, ProxyGetVersion(proxy), WL_MARSHAL_FLAG_DESTROY,
                      args...);
  }
  // Destroys a proxy whose interface has no destructor request (wl_callback, wl_registry).
  template <class Object>
  void Forget(Object* object) const {
    if (object != nullptr) ProxyDestroy(reinterpret_cast<wl_proxy*>(object));
  }
  // `listener` must have a function in every slot for the version the object was bound at:
  // the library aborts on an event whose slot is empty.
  template <class Object, class Listener>
  void Listen(Object* object, const Listener& listener, void* data) const {
    ProxyAddListener(reinterpret_cast<wl_proxy*>(object),
                     reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
  }
  template <class Object>
  std::uint32_t VersionOf(Object* object) const {
    return ProxyGetVersion(reinterpret_cast<wl_proxy*>(object));
  }

  decltype(&wl_display_connect) DisplayConnect = nullptr;
  decltype(&wl_display_disconnect) DisplayDisconnect = nullptr;
  decltype(&wl_display_get_fd) DisplayGetFd = nullptr;
  decltype(&wl_display_dispatch_pending) DisplayDispatchPending = nullptr;
  decltype(&wl_display_get_error) DisplayGetError = nullptr;
  decltype(&wl_display_get_protocol_error) DisplayGetProtocolError = nullptr;
  decltype(&wl_display_flush) DisplayFlush = nullptr;
  decltype(&wl_display_roundtrip) DisplayRoundtrip = nullptr;
  decltype(&wl_display_prepare_read) DisplayPrepareRead = nullptr;
  decltype(&wl_display_read_events) DisplayReadEvents = nullptr;
  decltype(&wl_display_cancel_read) DisplayCancelRead = nullptr;
  decltype(&wl_proxy_marshal_flags) ProxyMarshalFlags = nullptr;
  decltype(&wl_proxy_add_listener) ProxyAddListener = nullptr;
  decltype(&wl_proxy_destroy) ProxyDestroy = nullptr;
  decltype(&wl_proxy_get_version) ProxyGetVersion = nullptr;

 private:
  WaylandLibraries();
  void Resolve();

  posix::SharedLibrary client_;
};

}  // namespace platform::wayland
