/*
 * Turns screenshots, either binary PPM data in memory or a PNG file, into an Image of 8-bit RGB
 * pixels, rows from top to bottom. Both readers throw std::runtime_error on input they cannot
 * read.
 */
#include "tests/support/wayland/screenshot_files.h"

#include <png.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace wayland_tests {

Image ImageFromPpm(std::string_view ppm) {
  // Only the first 64 bytes are parsed as text, so the header must fit in them; a comment in it is
  // rejected, as it does not read as a number.
  std::istringstream header{std::string(ppm.substr(0, 64))};
  std::string magic;
  int width = 0;
  int height = 0;
  int max_value = 0;
  header >> magic >> width >> height >> max_value;
  if (!header || magic != "P6" || max_value != 255 || width <= 0 || height <= 0) {
    throw std::runtime_error("not a binary PPM of 8-bit channels");
  }
  // For "P6\n2 1\n255\n" the stream stops at 10, after the 255, so the pixels start at 11 and the
  // data must hold at least 11 + 6 bytes.
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;  // one white-space byte
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (ppm.size() < start + count * 3) throw std::runtime_error("PPM shorter than its size");
  Image image{.size = {width, height}, .pixels = {}};
  image.pixels.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + start + i * 3);
    image.pixels.push_back({rgb[0], rgb[1], rgb[2]});
  }
  return image;
}

Image ImageFromPngFile(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    throw std::runtime_error("cannot read " + path + ": " + png.message);
  }
  // Set before PNG_IMAGE_SIZE, which works out the buffer from it; libpng converts other formats
  // to three bytes a pixel. The row stride of 0 below means rows without padding, so the bytes can
  // be taken in threes.
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    throw std::runtime_error("cannot decode " + path + ": " + png.message);
  }
  Image image{.size = {static_cast<std::int32_t>(png.width), static_cast<std::int32_t>(png.height)},
              .pixels = {}};
  image.pixels.reserve(rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    image.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  }
  return image;
}

}  // namespace wayland_tests
