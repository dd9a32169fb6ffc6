// libdecor-0, loaded when the compositor draws no decorations of its own (GNOME, weston).
//
// Where it is missing the window goes undecorated instead of the program failing to start,
// hence dlopen, as GLFW does it.
#pragma once

#include <libdecor.h>

#include <memory>

#include "platform/posix/shared_library.h"

namespace platform::wayland {

class DecorLibrary {
 public:
  // Null if the library or one of its functions is missing.
  static std::unique_ptr<DecorLibrary> Load(const char* name);

  ~DecorLibrary();
  DecorLibrary(const DecorLibrary&) = delete;
  DecorLibrary& operator=(const DecorLibrary&) = delete;

  decltype(&libdecor_new) New = nullptr;
  decltype(&libdecor_unref) Unref = nullptr;
  decltype(&libdecor_decorate) Decorate = nullptr;
  decltype(&libdecor_frame_unref) FrameUnref = nullptr;
  decltype(&libdecor_frame_set_title) FrameSetTitle = nullptr;
  decltype(&libdecor_frame_set_app_id) FrameSetAppId = nullptr;
  decltype(&libdecor_frame_map) FrameMap = nullptr;
  decltype(&libdecor_frame_commit) FrameCommit = nullptr;
  decltype(&libdecor_state_new) StateNew = nullptr;
  decltype(&libdecor_state_free) StateFree = nullptr;
  decltype(&libdecor_configuration_get_content_size) ConfigurationGetContentSize = nullptr;
  decltype(&libdecor_configuration_get_window_state) ConfigurationGetWindowState = nullptr;

 private:
  explicit DecorLibrary(const char* name) : library_(name) {}
  bool Resolve();

  posix::SharedLibrary library_;
};

}  // namespace platform::wayland
