/*
 * Fills a table of libdecor's function pointers from the library the caller names. Load hands the
 * object out only after Resolve has found each function, so a caller need only check for null
 * once.
 */
#include "platform/wayland/decor_library.h"

namespace platform::wayland {

std::unique_ptr<DecorLibrary> DecorLibrary::Load(const char* name) {
  std::unique_ptr<DecorLibrary> library(new DecorLibrary(name));
  if (!library->Resolve()) return nullptr;
  return library;
}

bool DecorLibrary::Resolve() {
  const posix::SharedLibrary& decor = library_;
  // One missing function fails the whole lookup, even if the library itself opened; Load then
  // drops the object with its remaining pointers unset.
  return decor.Find("libdecor_new", New) && decor.Find("libdecor_unref", Unref) &&
         decor.Find("libdecor_decorate", Decorate) &&
         decor.Find("libdecor_frame_unref", FrameUnref) &&
         decor.Find("libdecor_frame_set_title", FrameSetTitle) &&
         decor.Find("libdecor_frame_set_app_id", FrameSetAppId) &&
         decor.Find("libdecor_frame_map", FrameMap) &&
         decor.Find("libdecor_frame_commit", FrameCommit) &&
         decor.Find("libdecor_state_new", StateNew) &&
         decor.Find("libdecor_state_free", StateFree) &&
         decor.Find("libdecor_configuration_get_content_size", ConfigurationGetContentSize) &&
         decor.Find("libdecor_configuration_get_window_state", ConfigurationGetWindowState);
}

DecorLibrary::~DecorLibrary() = default;

}  // namespace platform::wayland
