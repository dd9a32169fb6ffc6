// A fresh temporary directory of a test's compositor, removed with everything in it at the
// end. It holds the compositor's runtime directory (XDG_RUNTIME_DIR), which only the user the
// compositor runs as may enter.
#pragma once

#include <sys/types.h>

#include <string>

namespace wayland_tests {

class PrivateDirectory {
 public:
  // `owner`: the user and group the runtime directory belongs to.
  PrivateDirectory(uid_t owner, gid_t group);
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& RuntimePath() const { return runtime_path_; }
  // Writes `text` to the file `name` in the runtime directory, owned by its owner.
  std::string WriteRuntimeFile(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
  std::string runtime_path_;
  uid_t owner_;
  gid_t group_;
};

}  // namespace wayland_tests
