#include "platform/wayland/xkb_library.h"

#include "platform/wayland/library_symbols.h"

namespace platform::wayland {
namespace {

// The soname of the library's current ABI, as Debian and every other distribution ship it.
constexpr char kSoname[] = "libxkbcommon.so.0";

}  // namespace

std::unique_ptr<XkbLibrary> XkbLibrary::Load(std::string& why) {
  std::unique_ptr<XkbLibrary> library(new XkbLibrary);
  library->library_ = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library->library_ == nullptr) {
    const char* error = dlerror();
    why = std::string("cannot load ") + kSoname + ": " + (error != nullptr ? error : "not found");
    return nullptr;
  }
  if (!library->Resolve()) {
    why = std::string(kSoname) + " lacks a function the keyboard needs";
    return nullptr;
  }
  return library;
}

bool XkbLibrary::Resolve() {
  void* xkb = library_;
  return FindFunction(xkb, "xkb_context_new", ContextNew) &&
         FindFunction(xkb, "xkb_context_unref", ContextUnref) &&
         FindFunction(xkb, "xkb_keymap_new_from_string", KeymapNewFromString) &&
         FindFunction(xkb, "xkb_keymap_unref", KeymapUnref) &&
         FindFunction(xkb, "xkb_keymap_key_repeats", KeymapKeyRepeats) &&
         FindFunction(xkb, "xkb_keymap_key_get_syms_by_level", KeymapKeyGetSymsByLevel) &&
         FindFunction(xkb, "xkb_state_new", StateNew) &&
         FindFunction(xkb, "xkb_state_unref", StateUnref) &&
         FindFunction(xkb, "xkb_state_update_mask", StateUpdateMask) &&
         FindFunction(xkb, "xkb_state_key_get_layout", StateKeyGetLayout);
}

XkbLibrary::~XkbLibrary() {
  if (library_ != nullptr) dlclose(library_);
}

}  // namespace platform::wayland
