#include "platform/wayland/decor_library.h"

#include <dlfcn.h>

namespace platform::wayland {
namespace {

template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

std::unique_ptr<DecorLibrary> DecorLibrary::Load(const char* name) {
  std::unique_ptr<DecorLibrary> library(new DecorLibrary);
  library->library_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library->library_ == nullptr || !library->Resolve()) return nullptr;
  return library;
}

bool DecorLibrary::Resolve() {
  void* decor = library_;
  return Find(decor, "libdecor_new", New) && Find(decor, "libdecor_unref", Unref) &&
         Find(decor, "libdecor_decorate", Decorate) &&
         Find(decor, "libdecor_frame_unref", FrameUnref) &&
         Find(decor, "libdecor_frame_set_title", FrameSetTitle) &&
         Find(decor, "libdecor_frame_set_app_id", FrameSetAppId) &&
         Find(decor, "libdecor_frame_map", FrameMap) &&
         Find(decor, "libdecor_frame_commit", FrameCommit) &&
         Find(decor, "libdecor_state_new", StateNew) &&
         Find(decor, "libdecor_state_free", StateFree) &&
         Find(decor, "libdecor_configuration_get_content_size", ConfigurationGetContentSize) &&
         Find(decor, "libdecor_configuration_get_window_state", ConfigurationGetWindowState);
}

DecorLibrary::~DecorLibrary() {
  if (library_ != nullptr) dlclose(library_);
}

}  // namespace platform::wayland
