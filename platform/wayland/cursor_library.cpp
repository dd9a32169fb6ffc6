#include "platform/wayland/cursor_library.h"

#include "platform/wayland/library_symbols.h"

namespace platform::wayland {

// The soname of the library's current ABI. It uses libwayland-client, which is loaded by then.
std::unique_ptr<CursorLibrary> CursorLibrary::Load() {
  std::unique_ptr<CursorLibrary> library(new CursorLibrary);
  library->library_ = dlopen("libwayland-cursor.so.0", RTLD_NOW | RTLD_LOCAL);
  void* cursor = library->library_;
  if (cursor == nullptr || !FindFunction(cursor, "wl_cursor_theme_load", library->ThemeLoad) ||
      !FindFunction(cursor, "wl_cursor_theme_destroy", library->ThemeDestroy) ||
      !FindFunction(cursor, "wl_cursor_theme_get_cursor", library->ThemeGetCursor) ||
      !FindFunction(cursor, "wl_cursor_image_get_buffer", library->ImageGetBuffer)) {
    return nullptr;
  }
  return library;
}

CursorLibrary::~CursorLibrary() {
  if (library_ != nullptr) dlclose(library_);
}

}  // namespace platform::wayland
