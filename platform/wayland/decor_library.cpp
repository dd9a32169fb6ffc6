#include "platform/wayland/decor_library.h"

#include "platform/wayland/library_symbols.h"

namespace platform::wayland {

std::unique_ptr<DecorLibrary> DecorLibrary::Load(const char* name) {
  std::unique_ptr<DecorLibrary> library(new DecorLibrary);
  library->library_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library->library_ == nullptr || !library->Resolve()) return nullptr;
  return library;
}

bool DecorLibrary::Resolve() {
  void* decor = library_;
  return FindFunction(decor, "libdecor_new", New) && FindFunction(decor, "libdecor_unref", Unref) &&
         FindFunction(decor, "libdecor_decorate", Decorate) &&
         FindFunction(decor, "libdecor_frame_unref", FrameUnref) &&
         FindFunction(decor, "libdecor_frame_set_title", FrameSetTitle) &&
         FindFunction(decor, "libdecor_frame_set_app_id", FrameSetAppId) &&
         FindFunction(decor, "libdecor_frame_map", FrameMap) &&
         FindFunction(decor, "libdecor_frame_commit", FrameCommit) &&
         FindFunction(decor, "libdecor_state_new", StateNew) &&
         FindFunction(decor, "libdecor_state_free", StateFree) &&
         FindFunction(decor, "libdecor_configuration_get_content_size",
                      ConfigurationGetContentSize) &&
         FindFunction(decor, "libdecor_configuration_get_window_state",
                      ConfigurationGetWindowState);
}

DecorLibrary::~DecorLibrary() {
  if (library_ != nullptr) dlclose(library_);
}

}  // namespace platform::wayland
