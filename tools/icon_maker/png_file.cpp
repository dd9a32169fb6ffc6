#include "tools/icon_maker/png_file.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace icon_maker {

// libpng's simplified interface: the first call measures the file, the second writes it.
// Straight (not premultiplied) 8-bit RGBA is what PNG_FORMAT_RGBA stores.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.size);
  png.height = static_cast<png_uint_32>(image.size);
  png.format = PNG_FORMAT_RGBA;
  const auto row_stride = static_cast<png_int_32>(image.size * 4);
  png_alloc_size_t size = 0;
  if (png_image_write_get_memory_size(png, size, 0, image.rgba.data(), row_stride, nullptr) == 0) {
    throw std::runtime_error(std::string("libpng: ") + png.message);
  }
  std::vector<std::uint8_t> bytes(size);
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), row_stride,
                                nullptr) == 0) {
    throw std::runtime_error(std::string("libpng: ") + png.message);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace icon_maker
