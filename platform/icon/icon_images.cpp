/*
 * Walks icon images stored back to back, each a width, a height and its pixels as 32-bit values,
 * to check them, read one or drop the largest. The three public functions share ForEachImage,
 * which visits images before it knows whether the rest is well formed, so what a visitor gathered
 * counts only once the walk has returned true.
 */
#include "platform/icon/icon_images.h"

#include <algorithm>

namespace platform::icon {
namespace {

constexpr std::uint32_t kLargestSide = 1024;

// `index` counts 32-bit values, not bytes, and the caller keeps it in range. Reading byte by byte
// needs no alignment and works on either byte order.
std::uint32_t ValueAt(std::span<const std::byte> file, std::size_t index) {
  const std::byte* p = file.data() + index * 4;
  return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
         std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

// Calls visit(width, height, first pixel's index) for each image, if the file is made of
// whole images; returns whether it is.
template <class Visit>
bool ForEachImage(std::span<const std::byte> file, Visit visit) {
  if (file.empty() || file.size() % 4 != 0) return false;
  const std::size_t values = file.size() / 4;
  for (std::size_t at = 0; at < values;) {
    if (values - at < 2) return false;
    const std::uint32_t width = ValueAt(file, at);
    const std::uint32_t height = ValueAt(file, at + 1);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
    const std::size_t pixels = std::size_t{width} * height;
    // The check for two remaining values keeps this subtraction from wrapping below zero.
    if (values - at - 2 < pixels) return false;
    visit(width, height, at + 2);
    at += 2 + pixels;
  }
  return true;
}

}  // namespace

bool HasIconImages(std::span<const std::byte> file) {
  return ForEachImage(file, [](std::uint32_t, std::uint32_t, std::size_t) {});
}

std::optional<IconImage> ReadIconImage(std::span<const std::byte> file, Size size) {
  std::optional<std::size_t> first_pixel;
  std::size_t pixels = 0;
  const bool whole = ForEachImage(file, [&](std::uint32_t width, std::uint32_t height,
                                            std::size_t first) {
    // Once an image has matched, later ones of the same size are passed over.
    if (first_pixel || std::int64_t{width} != size.width || std::int64_t{height} != size.height) {
      return;
    }
    first_pixel = first;
    pixels = std::size_t{width} * height;
  });
  if (!whole || !first_pixel) return std::nullopt;
  IconImage image{.width = size.width, .height = size.height, .argb = {}};
  image.argb.reserve(pixels);
  for (std::size_t i = 0; i < pixels; ++i) image.argb.push_back(ValueAt(file, *first_pixel + i));
  return image;
}

std::vector<std::byte> IconImagesWithin(std::span<const std::byte> file, std::size_t limit) {
  struct Image {
    std::size_t first_byte;
    std::size_t bytes;
    bool kept = true;
  };
  std::vector<Image> images;
  if (!ForEachImage(file, [&](std::uint32_t width, std::uint32_t height, std::size_t first) {
        // `first` is two values past the image's start: a 16 by 16 image at the start of the file
        // has first 2, so it begins at byte 0 and takes (2 + 256) * 4 = 1032 bytes.
        images.push_back(
            {.first_byte = (first - 2) * 4, .bytes = (2 + std::size_t{width} * height) * 4});
      })) {
    return {};
  }
  std::vector<Image*> largest_first;
  // These pointers stay valid only while `images` does not grow.
  for (Image& image : images) largest_first.push_back(&image);
  std::stable_sort(largest_first.begin(), largest_first.end(),
                   [](const Image* a, const Image* b) { return a->bytes > b->bytes; });
  std::size_t total = file.size();
  for (Image* image : largest_first) {
    // With images of 1032 and 4104 bytes and a limit of 2000, the larger goes and 1032 bytes
    // remain.
    if (total <= limit) break;
    image->kept = false;
    total -= image->bytes;
  }
  std::vector<std::byte> kept;
  kept.reserve(total);
  for (const Image& image : images) {
    if (image.kept) {
      const auto from = file.begin() + static_cast<std::ptrdiff_t>(image.first_byte);
      kept.insert(kept.end(), from, from + static_cast<std::ptrdiff_t>(image.bytes));
    }
  }
  return kept;
}

}  // namespace platform::icon
