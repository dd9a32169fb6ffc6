// The images of the application icon as the X11 program carries them (its resource
// MAINICON), for _NET_WM_ICON and the icon pixmap of WM_HINTS.
//
// The build converts the icon once, with icon-maker (tools/icon_maker/net_wm_icon.h), into
// the values _NET_WM_ICON holds: for each image its width, its height and its pixels as
// 0xAARRGGBB, rows top to bottom, each value 32 bits little-endian. So start-up only checks
// the sizes and copies the values.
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

// The images of `file`, in its order; none if the file is not made of whole images of 1 to
// 1024 pixels a side.
std::vector<IconImage> ReadIconImages(std::span<const std::byte> file);

// Whether ReadIconImages finds any image, from the sizes alone.
bool HasIconImages(std::span<const std::byte> file);

}  // namespace platform::x11
