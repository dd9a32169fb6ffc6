#include "platform/wayland/wayland_libraries.h"

#include <dlfcn.h>

#include "platform/backend.h"

namespace platform::wayland {
namespace {

// The sonames of the libraries' current ABI, as Debian and every other distribution ship them.
constexpr char kClient[] = "libwayland-client.so.0";
constexpr char kXkbcommon[] = "libxkbcommon.so.0";
constexpr char kCursor[] = "libwayland-cursor.so.0";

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
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) throw EBackendError(std::string("no function ") + name);
}

}  // namespace

std::unique_ptr<WaylandLibraries> WaylandLibraries::Load() {
  std::unique_ptr<WaylandLibraries> libraries(new WaylandLibraries);
  libraries->client_ = Open(kClient);
  libraries->xkbcommon_ = Open(kXkbcommon);
  libraries->cursor_ = Open(kCursor);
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
  void* xkb = xkbcommon_;
  Find(xkb, "xkb_context_new", ContextNew);
  Find(xkb, "xkb_context_unref", ContextUnref);
  Find(xkb, "xkb_keymap_new_from_string", KeymapNewFromString);
  Find(xkb, "xkb_keymap_unref", KeymapUnref);
  Find(xkb, "xkb_keymap_key_repeats", KeymapKeyRepeats);
  Find(xkb, "xkb_keymap_key_get_syms_by_level", KeymapKeyGetSymsByLevel);
  Find(xkb, "xkb_state_new", StateNew);
  Find(xkb, "xkb_state_unref", StateUnref);
  Find(xkb, "xkb_state_update_mask", StateUpdateMask);
  Find(xkb, "xkb_state_key_get_layout", StateKeyGetLayout);
  void* cursor = cursor_;
  Find(cursor, "wl_cursor_theme_load", CursorThemeLoad);
  Find(cursor, "wl_cursor_theme_destroy", CursorThemeDestroy);
  Find(cursor, "wl_cursor_theme_get_cursor", CursorThemeGetCursor);
  Find(cursor, "wl_cursor_image_get_buffer", CursorImageGetBuffer);
}

// The cursor library uses the client library: it goes first.
WaylandLibraries::~WaylandLibraries() {
  if (cursor_ != nullptr) dlclose(cursor_);
  if (xkbcommon_ != nullptr) dlclose(xkbcommon_);
  if (client_ != nullptr) dlclose(client_);
}

}  // namespace platform::wayland
