/*
 * Picks the uncompressed 32-bit images out of an icon file held in memory and turns them into
 * top-down ARGB pixels. ForEachBitmap walks the directory and passes on the entries that
 * BitmapLayoutOf has checked against the file's bounds, so ReadPixels can index the bytes without
 * checks of its own. ReadIcoImages and HasIcoImages share that walk, so they agree on which images
 * count.
 */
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
    // The offset is compared first so that the subtraction cannot wrap, as a sum of the two might.
    if (offset > bytes_.size() || size > bytes_.size() - offset) return std::nullopt;
    std::uint32_t value = 0;
    // Goes from the last byte to the first, so the bytes 01 02 become 0x0201.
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

// Where a 32-bit bitmap image's pixels are, checked to lie in the file.
struct BitmapLayout {
  std::int32_t width;
  std::int32_t height;
  std::size_t pixels;  // the offset of the bottom row
};

std::optional<BitmapLayout> BitmapLayoutOf(const ByteReader& file, std::size_t offset,
                                           std::size_t size) {
  if (!file.Has(offset, size) || size < kBitmapHeaderSize) return std::nullopt;
  // These reads cannot fail, as the check above guarantees 40 header bytes; that is why the
  // results are used without a test.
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
  // The stored height covers the colour rows plus an equally tall mask, hence the half. An image
  // 32 pixels wide that states a height of 64 has 32 rows of 128 bytes and needs 4096 bytes after
  // its header; the mask is not required to be there.
  const std::size_t row_bytes = std::size_t{*width} * 4;
  const std::size_t height = *double_height / 2;
  if (*header_size > size || row_bytes * height > size - *header_size) return std::nullopt;
  return BitmapLayout{.width = static_cast<std::int32_t>(*width),
                      .height = static_cast<std::int32_t>(height),
                      .pixels = offset + *header_size};
}

// The layout's pixels, which lie in `bytes`: B, G, R, A bytes, rows bottom-up.
IconImage ReadPixels(std::span<const std::byte> bytes, const BitmapLayout& layout) {
  IconImage image{.width = layout.width, .height = layout.height, .argb = {}};
  const auto width = static_cast<std::size_t>(layout.width);
  image.argb.resize(width * static_cast<std::size_t>(layout.height));
  std::uint32_t* out = image.argb.data();
  // The file's last row is the top one, so starting from it fills the output top-down. The bytes
  // 10 20 30 FF become 0xFF302010.
  for (std::size_t row = static_cast<std::size_t>(layout.height); row-- > 0;) {
    const std::byte* in = bytes.data() + layout.pixels + row * width * 4;
    for (std::size_t x = 0; x < width; ++x, in += 4) {
      *out++ = std::to_integer<std::uint32_t>(in[0]) | std::to_integer<std::uint32_t>(in[1]) << 8 |
               std::to_integer<std::uint32_t>(in[2]) << 16 |
               std::to_integer<std::uint32_t>(in[3]) << 24;
    }
  }
  return image;
}

// Calls visit(layout) for each 32-bit bitmap image of the file, in directory order.
template <class Visit>
void ForEachBitmap(std::span<const std::byte> bytes, Visit visit) {
  const ByteReader file(bytes);
  const auto reserved = file.Read(0, 2);
  const auto type = file.Read(2, 2);
  const auto count = file.Read(4, 2);
  if (!reserved || !type || !count || *reserved != 0 || *type != 1) return;
  for (std::size_t i = 0; i < *count; ++i) {
    // The second entry starts at 6 + 16 = 22, with its size at 30 and its offset at 34.
    const std::size_t entry = kFileHeaderSize + i * kEntrySize;
    const auto size = file.Read(entry + 8, 4);
    const auto offset = file.Read(entry + 12, 4);
    // A directory cut short ends the walk, but images already visited stand; an entry whose bitmap
    // fails the checks is merely skipped.
    if (!size || !offset) break;
    if (const auto layout = BitmapLayoutOf(file, *offset, *size)) visit(*layout);
  }
}

}  // namespace

std::vector<IconImage> ReadIcoImages(std::span<const std::byte> bytes) {
  std::vector<IconImage> images;
  ForEachBitmap(bytes,
                [&](const BitmapLayout& layout) { images.push_back(ReadPixels(bytes, layout)); });
  return images;
}

bool HasIcoImages(std::span<const std::byte> bytes) {
  bool found = false;
  ForEachBitmap(bytes, [&found](const BitmapLayout&) { found = true; });
  return found;
}

}  // namespace platform::x11
