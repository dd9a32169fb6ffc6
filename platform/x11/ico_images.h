// The images of a Windows icon file (.ico), as a window manager wants them for _NET_WM_ICON.
//
// An .ico file is a directory of images; each is either a PNG file or a BMP without its file
// header, of twice the icon's height (the colour rows, then a 1-bit transparency mask), rows
// bottom-up. Only the uncompressed 32-bit images are read: their fourth byte is the alpha, so
// the mask is not needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::x11 {

struct IconImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows top to bottom
};

// The 32-bit BMP images of `file`, in directory order. PNG images, other depths and entries
// that do not fit in the file are skipped; a file that is no icon gives none.
std::vector<IconImage> ReadIcoImages(std::span<const std::byte> file);

// Whether ReadIcoImages would find any image, found from the headers alone.
bool HasIcoImages(std::span<const std::byte> file);

}  // namespace platform::x11
