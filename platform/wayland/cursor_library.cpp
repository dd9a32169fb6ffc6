#include "platform/wayland/cursor_library.h"

namespace platform::wayland {

// The soname of the library's current ABI. It uses libwayland-client, which is loaded by then.
CursorLibrary::CursorLibrary() : library_("libwayland-cursor.so.0") {}

std::unique_ptr<CursorLibrary> CursorLibrary::Load() {
  std::unique_ptr<CursorLibrary> library(new CursorLibrary);
  const posix::SharedLibrary& cursor = library->library_;
  if (!cursor.Find("wl_cursor_theme_load", library->ThemeLoad) ||
      !cursor.Find("wl_cursor_theme_destroy", library->ThemeDestroy) ||
      !cursor.Find("wl_cursor_theme_get_cursor", library->ThemeGetCursor) ||
      !cursor.Find("wl_cursor_image_get_buffer", library->ImageGetBuffer)) {
    return nullptr;
  }
  return library;
}

CursorLibrary::~CursorLibrary() = default;

}  // namespace platform::wayland
