// icon-maker: draws the application icon, a pentagon, in six sizes, and writes it from the
// same drawing as a Windows icon file, as the PNG files of a freedesktop icon theme and, if
// asked, as the X11 backend's icon.
//
//   icon-maker ICON.ico THEME_DIR NAME [X11_ICON]
//
// ICON.ico holds 256 x 256 as a PNG image, and 128, 64, 48, 32 and 16 as 32-bit bitmaps with
// alpha and their transparency mask. THEME_DIR/<size>x<size>/apps/NAME.png holds each size.
// X11_ICON holds the sizes that ICON.ico has as bitmaps, as _NET_WM_ICON does
// (net_wm_icon.h).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/file_io/file_io.h"
#include "tools/icon_maker/ico_file.h"
#include "tools/icon_maker/net_wm_icon.h"
#include "tools/icon_maker/png_file.h"

namespace {

constexpr int kSizes[] = {256, 128, 64, 48, 32, 16};

void Run(const std::filesystem::path& ico_path, const std::filesystem::path& theme_dir,
         const std::string& name, const std::filesystem::path& x11_icon_path) {
  std::vector<icon_maker::IcoEntry> entries;
  for (const int size : kSizes) {
    icon_maker::RgbaImage image = icon_maker::DrawPentagonPicture(size);
    const std::string size_dir = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path apps_dir = theme_dir / size_dir / "apps";
    std::filesystem::create_directories(apps_dir);
    const std::vector<std::uint8_t> png = icon_maker::EncodePng(image);
    tools::WriteFile(apps_dir / (name + ".png"), std::as_bytes(std::span(png)));
    entries.push_back({std::move(image), size == 256 ? icon_maker::IcoEncoding::kPng
                                                     : icon_maker::IcoEncoding::kBitmap});
  }
  const std::vector<std::uint8_t> ico = icon_maker::WriteIco(entries);
  tools::WriteFile(ico_path, std::as_bytes(std::span(ico)));
  if (x11_icon_path.empty()) return;
  std::vector<const icon_maker::RgbaImage*> bitmaps;
  for (const icon_maker::IcoEntry& entry : entries) {
    if (entry.encoding == icon_maker::IcoEncoding::kBitmap) bitmaps.push_back(&entry.image);
  }
  const std::vector<std::uint8_t> x11_icon = icon_maker::WriteNetWmIcon(bitmaps);
  tools::WriteFile(x11_icon_path, std::as_bytes(std::span(x11_icon)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: icon-maker ICON.ico THEME_DIR NAME [X11_ICON]\n", stderr);
    return 2;
  }
  try {
    Run(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "icon-maker: %s\n", error.what());
    return 1;
  }
  return 0;
}
