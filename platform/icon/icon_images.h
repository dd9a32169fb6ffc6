// The images of the application icon as the Linux program carries them (its resource
// MAINICON): the X11 backend's _NET_WM_ICON and the icon pixmap of WM_HINTS.
//
// The build converts the icon once, with icon-maker (tools/icon_maker/net_wm_icon.h), into
// the values _NET_WM_ICON holds: for each image its width, its height and its pixels as
// 0xAARRGGBB, rows top to bottom, each value 32 bits little-endian. So start-up only checks
// the sizes, hands the values to the server as they are (x11/window_properties.h) and reads the
// pixels of the one image that WM_HINTS shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/geometry.h"

namespace platform::icon {

struct IconImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows top to bottom
};

// Whether `file` is made of whole images of 1 to 1024 pixels a side, at least one.
bool HasIconImages(std::span<const std::byte> file);

// The first image of `file` of that size; none if there is none, or if the file is not
// made of whole images (HasIconImages).
std::optional<IconImage> ReadIconImage(std::span<const std::byte> file, Size size);

// `file` without its largest images (by their count of pixels), as many as it takes for the
// others, in their order, to hold at most `limit` bytes: an icon for a window system that
// takes no larger one. Empty if not even the smallest fits, or if the file is not made of
// whole images.
std::vector<std::byte> IconImagesWithin(std::span<const std::byte> file, std::size_t limit);

}  // namespace platform::icon
