/*
 * Creates a temporary directory with a runtime directory inside it that can belong to another
 * user, and removes both at the end. The outer one stays with this process and is open to enter;
 * the inner one has mode 0700 and is handed to owner_ and group_, as are the files written into
 * it.
 */
#include "tests/support/wayland/private_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace wayland_tests {

PrivateDirectory::PrivateDirectory(uid_t owner, gid_t group) : owner_(owner), group_(group) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "pentagon-wayland-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable, terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory");
  path_ = name.data();
  // The compositor, when it runs as another user, must reach its runtime directory.
  chmod(path_.c_str(), 0755);
  runtime_path_ = path_ + "/run";
  if (mkdir(runtime_path_.c_str(), 0700) != 0 ||
      (owner != geteuid() && chown(runtime_path_.c_str(), owner, group) != 0)) {
    // A throwing constructor skips the destructor, so the directory is removed here.
    std::filesystem::remove_all(path_);
    throw std::runtime_error("cannot make the runtime directory " + runtime_path_);
  }
}

PrivateDirectory::~PrivateDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string PrivateDirectory::WriteRuntimeFile(const std::string& name,
                                               const std::string& text) const {
  const std::string file = runtime_path_ + "/" + name;
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the file changes hands.
  std::ofstream(file) << text;
  if (owner_ != geteuid() && chown(file.c_str(), owner_, group_) != 0) {
    throw std::runtime_error("cannot hand " + file + " to the compositor's user");
  }
  return file;
}

}  // namespace wayland_tests
