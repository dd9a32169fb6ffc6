// Reading the images of an .ico file for _NET_WM_ICON, from icon files built byte by byte.
#include "platform/x11/ico_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::x11::IconImage;
using platform::x11::ReadIcoImages;

class Bytes {
 public:
  Bytes& U8(std::uint8_t value) {
    bytes_.push_back(std::byte{value});
    return *this;
  }
  Bytes& U16(std::uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
  Bytes& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::byte>& bytes() const { return bytes_; }

 private:
  std::vector<std::byte> bytes_;
};

// A 2 x 2 BMP image as an .ico file holds it: BITMAPINFOHEADER with twice the height, colour
// rows bottom-up as B, G, R, A, then the 1-bit mask rows (4 bytes each).
void AppendBitmap(Bytes& file, std::uint16_t bit_count, std::uint32_t compression) {
  file.U32(40).U32(2).U32(4).U16(1).U16(bit_count).U32(compression);
  file.U32(0).U32(0).U32(0).U32(0).U32(0);
  file.U8(0x30).U8(0x20).U8(0x10).U8(0xFF).U8(0x31).U8(0x21).U8(0x11).U8(0x80);  // bottom row
  file.U8(0x00).U8(0x00).U8(0xFF).U8(0x01).U8(0x00).U8(0xFF).U8(0x00).U8(0x00);  // top row
  file.U32(0).U32(0);
}

constexpr std::uint32_t kBitmapBytes = 40 + 16 + 8;

// An icon of a PNG image entry followed by one BMP image entry.
Bytes IconFile(std::uint16_t bit_count = 32, std::uint32_t compression = 0) {
  Bytes file;
  file.U16(0).U16(1).U16(2);
  const std::uint32_t png_offset = 6 + 2 * 16;
  const std::uint32_t png_size = 8;
  file.U8(0).U8(0).U8(0).U8(0).U16(1).U16(32).U32(png_size).U32(png_offset);
  file.U8(2).U8(2).U8(0).U8(0).U16(1).U16(bit_count).U32(kBitmapBytes).U32(png_offset + png_size);
  file.U8(0x89).U8('P').U8('N').U8('G').U8(0x0D).U8(0x0A).U8(0x1A).U8(0x0A);
  AppendBitmap(file, bit_count, compression);
  return file;
}

TEST(IcoImages, ReadsTheBitmapTopRowFirstAndSkipsThePng) {
  const Bytes file = IconFile();
  const std::vector<IconImage> images = ReadIcoImages(file.bytes());
  ASSERT_EQ(images.size(), 1U);
  EXPECT_EQ(images[0].width, 2);
  EXPECT_EQ(images[0].height, 2);
  EXPECT_EQ(images[0].argb,
            (std::vector<std::uint32_t>{0x01FF0000, 0x0000FF00, 0xFF102030, 0x80112131}));
}

TEST(IcoImages, SkipsWhatItCannotUse) {
  const Bytes whole = IconFile();
  const std::vector<std::byte>& bytes = whole.bytes();
  const struct {
    const char* what;
    std::vector<std::byte> file;
  } cases[] = {
      {"empty", {}},
      {"cut inside the header", {bytes.begin(), bytes.begin() + 4}},
      {"cut inside the directory", {bytes.begin(), bytes.begin() + 30}},
      {"cut inside the bitmap", {bytes.begin(), bytes.end() - 12}},
      {"24 bits per pixel", IconFile(24).bytes()},
      {"compressed bitmap", IconFile(32, 3).bytes()},
      {"a cursor, not an icon",
       [&] {
         std::vector<std::byte> cursor = bytes;
         cursor[2] = std::byte{2};
         return cursor;
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ReadIcoImages(c.file).empty()) << c.what;
  }
}

}  // namespace
