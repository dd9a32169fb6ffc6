// libdecor-0, loaded when the compositor draws no decorations of its own (GNOME, weston).
//
// Where it is missing the window goes undecorated instead of the program failing to start,
// hence dlopen, as GLFW does it. The name loaded is libdecor's soname unless `name` says
// otherwise (the tests make it absent that way).
#pragma once

#include <libdecor.h>

#include <memory>
#include <string>

namespace platform::wayland {

class DecorLibrary {
 public:
  // Null if the library or one of its functions is missing.
  static std::unique_ptr<DecorLibrary> Load(const std::string& name);
  // The name to load: kSoname, or what the environment variable PENTAGON_FRACTAL_LIBDECOR says.
  static std::string NameFromEnvironment();
  static constexpr char kSoname[] = "libdecor-0.so.0";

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
  DecorLibrary() = default;
  bool Resolve();

  void* library_ = nullptr;
};

}  // namespace platform::wayland
