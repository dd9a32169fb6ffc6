#include "tests/support/wayland/invisible_cursor.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace wayland_tests {
namespace {

constexpr std::uint32_t kSize = 24;
constexpr std::uint32_t kImageChunk = 0xfffd0002;

// An Xcursor file (the format libXcursor and libwayland-cursor read): a header, a table of
// one entry, one image chunk of kSize x kSize pixels, all of them ARGB 0.
std::string TransparentCursorFile() {
  std::string file;
  const auto put = [&file](std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) file += static_cast<char>((value >> (8 * byte)) & 0xFF);
  };
  put(0x72756358);  // "Xcur"
  put(16);          // header size
  put(0x00010000);  // version
  put(1);           // entries in the table
  put(kImageChunk);
  put(kSize);  // nominal size
  put(28);     // where the chunk starts: after the header and the table
  put(36);     // chunk header size
  put(kImageChunk);
  put(kSize);
  put(1);  // chunk version
  put(kSize);
  put(kSize);
  put(0);  // hot spot
  put(0);
  put(0);  // delay
  for (std::uint32_t pixel = 0; pixel < kSize * kSize; ++pixel) put(0);
  return file;
}

}  // namespace

std::vector<std::string> InvisibleCursorTheme(const std::string& directory) {
  const std::filesystem::path cursors = std::filesystem::path(directory) / "invisible" / "cursors";
  std::filesystem::create_directories(cursors);
  const std::string file = TransparentCursorFile();
  for (const char* name : {"left_ptr", "default", "arrow", "top_left_arrow"}) {
    std::ofstream out(cursors / name, std::ios::binary);
    out << file;
    if (!out) throw std::runtime_error("cannot write the cursor theme in " + directory);
  }
  return {"XCURSOR_PATH=" + directory, "XCURSOR_THEME=invisible",
          "XCURSOR_SIZE=" + std::to_string(kSize)};
}

}  // namespace wayland_tests
