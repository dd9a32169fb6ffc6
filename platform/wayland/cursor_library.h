// libwayland-cursor, loaded when the pointer first comes over a window: a run without a
// pointer does without it.
#pragma once

#include <wayland-cursor.h>

#include <memory>

#include "platform/posix/shared_library.h"

namespace platform::wayland {

class CursorLibrary {
 public:
  // Null if the library or one of its functions is missing.
  static std::unique_ptr<CursorLibrary> Load();
  ~CursorLibrary();
  CursorLibrary(const CursorLibrary&) = delete;
  CursorLibrary& operator=(const CursorLibrary&) = delete;

  decltype(&wl_cursor_theme_load) ThemeLoad = nullptr;
  decltype(&wl_cursor_theme_destroy) ThemeDestroy = nullptr;
  decltype(&wl_cursor_theme_get_cursor) ThemeGetCursor = nullptr;
  decltype(&wl_cursor_image_get_buffer) ImageGetBuffer = nullptr;

 private:
  CursorLibrary();

  posix::SharedLibrary library_;
};

}  // namespace platform::wayland
