// libxkbcommon, loaded when the first keyboard's keymap comes: a run without a keyboard, or
// until its first key, does without it.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

#include "platform/posix/shared_library.h"

namespace platform::wayland {

class XkbLibrary {
 public:
  // Null, and `why` says why, if the library or one of its functions is missing.
  static std::unique_ptr<XkbLibrary> Load(std::string& why);
  ~XkbLibrary();
  XkbLibrary(const XkbLibrary&) = delete;
  XkbLibrary& operator=(const XkbLibrary&) = delete;

  decltype(&xkb_context_new) ContextNew = nullptr;
  decltype(&xkb_context_unref) ContextUnref = nullptr;
  decltype(&xkb_keymap_new_from_string) KeymapNewFromString = nullptr;
  decltype(&xkb_keymap_unref) KeymapUnref = nullptr;
  decltype(&xkb_keymap_key_repeats) KeymapKeyRepeats = nullptr;
  decltype(&xkb_keymap_key_get_syms_by_level) KeymapKeyGetSymsByLevel = nullptr;
  decltype(&xkb_state_new) StateNew = nullptr;
  decltype(&xkb_state_unref) StateUnref = nullptr;
  decltype(&xkb_state_update_mask) StateUpdateMask = nullptr;
  decltype(&xkb_state_key_get_layout) StateKeyGetLayout = nullptr;

 private:
  XkbLibrary();
  bool Resolve();

  posix::SharedLibrary library_;
};

}  // namespace platform::wayland
