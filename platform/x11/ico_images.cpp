#include "platform/x11/ico_images.h"

#include <optional>

namespace platform::x11 {
namespace {

constexpr std::size_t kFileHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;

// Little-endian reads that fail instead of running past the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::optional<std::uint32_t> Read(std::size_t offset, std::size_t size) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
      value = value << 8 | std::to_integer<std::uint32_t>(bytes_[offset + i]);
    }
    return value;
  }
  bool Has(std::size_t offset, std::size_t size) const {
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }

 private:
  std::span<const std::byte> bytes_;
};

std::optional<IconImage> ReadBitmapImage(const ByteReader& file, std::size_t offset,
                                         std::size_t size) {
  if (!file.Has(offset, size) || size < kBitmapHeaderSize) return std::nullopt;
  const auto header_size = file.Read(offset, 4);
  const auto width = file.Read(offset + 4, 4);
  const auto double_height = file.Read(offset + 8, 4);
  const auto bit_count = file.Read(offset + 14, 2);
  const auto compression = file.Read(offset + 16, 4);
  // Icons are at most 256 pixels wide and high; a PNG image starts with 0x89 'P' instead.
  if (*header_size < kBitmapHeaderSize || *bit_count != 32 || *compression != kBiRgb ||
      *width == 0 || *width > 256 || *double_height == 0 || *double_height > 512 ||
      *double_height % 2 != 0) {
    return std::nullopt;
  }
  IconImage image{.width = static_cast<std::int32_t>(*width),
                  .height = static_cast<std::int32_t>(*double_height / 2),
                  .argb = {}};
  const std::size_t row_bytes = std::size_t{*width} * 4;
  const std::size_t pixels = offset + *header_size;
  if (*header_size > size || row_bytes * image.height > size - *header_size) return std::nullopt;
  image.argb.reserve(std::size_t{*width} * image.height);
  for (std::size_t row = image.height; row-- > 0;) {  // bottom-up rows
    for (std::size_t x = 0; x < *width; ++x) {
      image.argb.push_back(*file.Read(pixels + row * row_bytes + x * 4, 4));  // B, G, R, A
    }
  }
  return image;
}

}  // namespace

std::vector<IconImage> ReadIcoImages(std::span<const std::byte> bytes) {
  const ByteReader file(bytes);
  std::vector<IconImage> images;
  const auto reserved = file.Read(0, 2);
  const auto type = file.Read(2, 2);
  const auto count = file.Read(4, 2);
  if (!reserved || !type || !count || *reserved != 0 || *type != 1) return images;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t entry = kFileHeaderSize + i * kEntrySize;
    const auto size = file.Read(entry + 8, 4);
    const auto offset = file.Read(entry + 12, 4);
    if (!size || !offset) break;
    if (auto image = ReadBitmapImage(file, *offset, *size)) images.push_back(std::move(*image));
  }
  return images;
}

}  // namespace platform::x11
