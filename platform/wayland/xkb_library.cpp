/*
 * Opens libxkbcommon at run time and fills a table of function pointers, handing the object out
 * only when the library and every function asked for were found.
 */
#include "platform/wayland/xkb_library.h"

namespace platform::wayland {
namespace {

// The soname of the library's current ABI, as Debian and every other distribution ship it.
constexpr char kSoname[] = "libxkbcommon.so.0";

}  // namespace

XkbLibrary::XkbLibrary() : library_(kSoname) {}

std::unique_ptr<XkbLibrary> XkbLibrary::Load(std::string& why) {
  // Plain new, since std::make_unique cannot reach the private constructor.
  std::unique_ptr<XkbLibrary> library(new XkbLibrary);
  if (!library->library_.IsOpen()) {
    why = library->library_.Failure();
    return nullptr;
  }
  // A half-filled table is destroyed with `library` on return, so callers need not check single
  // pointers for null.
  if (!library->Resolve()) {
    why = std::string(kSoname) + " lacks a function the keyboard needs";
    return nullptr;
  }
  return library;
}

// Stops at the first function not found, leaving the pointers after it null.
bool XkbLibrary::Resolve() {
  const posix::SharedLibrary& xkb = library_;
  return xkb.Find("xkb_context_new", ContextNew) && xkb.Find("xkb_context_unref", ContextUnref) &&
         xkb.Find("xkb_keymap_new_from_string", KeymapNewFromString) &&
         xkb.Find("xkb_keymap_unref", KeymapUnref) &&
         xkb.Find("xkb_keymap_key_repeats", KeymapKeyRepeats) &&
         xkb.Find("xkb_keymap_key_get_syms_by_level", KeymapKeyGetSymsByLevel) &&
         xkb.Find("xkb_state_new", StateNew) && xkb.Find("xkb_state_unref", StateUnref) &&
         xkb.Find("xkb_state_update_mask", StateUpdateMask) &&
         xkb.Find("xkb_state_key_get_layout", StateKeyGetLayout);
}

XkbLibrary::~XkbLibrary() = default;

}  // namespace platform::wayland
