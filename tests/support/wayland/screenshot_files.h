// The pictures the compositors' screenshot tools write: grim's binary PPM and
// weston-screenshooter's PNG, read into an Image.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/pixel_image.h"

namespace wayland_tests {

using test_support::Image;

// Throw std::runtime_error on data that is not such a picture.
Image ImageFromPpm(std::string_view ppm);
Image ImageFromPngFile(const std::string& path);

}  // namespace wayland_tests
