// The application icon that the build writes, read back as a reader of icons would: the .ico
// file's directory, its PNG image through libpng, its bitmaps by their BITMAPINFOHEADER, and
// the icon theme's PNG files through libpng, each compared with the .ico's image of its size.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The eight bytes that start every PNG file, which IsPng compares to tell a PNG image from a
// bitmap.
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The order matters: the test pairs entry i of the directory with kSizes[i], so the icon must list
// its images from the largest to the smallest.
constexpr std::uint32_t kSizes[] = {256, 128, 64, 48, 32, 16};
// In bytes. Uncompressed, 256 x 256 pixels of 4 bytes take 262144, so an image below 16384 must
// really be compressed.
constexpr std::size_t kLargestPng = 16 * 1024;

// A file that cannot be opened records a failure and gives no bytes. The test does not go on with
// it for long: the first Le on empty bytes throws.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads from the last byte down to the first, so that the byte at offset ends lowest: the bytes
// 0x20, 0x01 give 1, then 1 << 8 | 0x20 = 288. The result holds at most 4 bytes, and at() throws
// past the end instead of reading there.
std::uint32_t Le(const Bytes& bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  for (int i = size; i-- > 0;) value = value << 8 | bytes.at(offset + i);
  return value;
}

// Straight RGBA, rows top to bottom.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bytes rgba;
};

// Works in libpng's two steps: the first reads the header and fills in the size, the second
// converts the pixels to the format set in between. A bad header returns a picture of 0 x 0; a
// fault in the pixels keeps the size, and both record a failure.
Picture DecodePng(const Bytes& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
    ADD_FAILURE() << "libpng: " << png.message;
    return picture;
  }
  png.format = PNG_FORMAT_RGBA;
  picture.width = png.width;
  picture.height = png.height;
  // PNG_IMAGE_SIZE works from the format as well as the size, so the format has to be set before
  // it. At 16 x 16 RGBA it gives 1024 bytes.
  picture.rgba.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means rows without padding, top to bottom, which is the layout of Picture.
  if (png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "libpng: " << png.message;
  }
  return picture;
}

struct Entry {
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t bit_count;
  Bytes data;
};

// The header takes 6 bytes, with the number of images at offset 4, and each entry 16 bytes, so
// entry 1 starts at 22. Images are returned in directory order, which the tests rely on.
std::vector<Entry> ReadDirectory(const Bytes& file) {
  EXPECT_EQ(Le(file, 0, 2), 0U) << "reserved";
  EXPECT_EQ(Le(file, 2, 2), 1U) << "an icon";
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < Le(file, 4, 2); ++i) {
    const std::size_t at = 6 + 16 * i;
    // One byte cannot hold 256, so the format writes that width or height as 0.
    const auto size_of = [](std::uint32_t byte) { return byte == 0 ? 256U : byte; };
    EXPECT_EQ(Le(file, at + 4, 2), 1U) << "planes of entry " << i;
    const std::uint32_t length = Le(file, at + 8, 4);
    const std::uint32_t offset = Le(file, at + 12, 4);
    EXPECT_LE(std::size_t{offset} + length, file.size()) << "entry " << i;
    // The image's bytes are copied, so an entry outlives the file buffer, which the callers pass
    // as a temporary.
    entries.push_back({size_of(file.at(at)), size_of(file.at(at + 1)), Le(file, at + 6, 2),
                       Bytes(file.begin() + offset, file.begin() + offset + length)});
  }
  return entries;
}

// The length is checked first, as std::equal reads eight bytes of data whatever its size.
bool IsPng(const Bytes& data) {
  return data.size() >= 8 &&
         std::equal(std::begin(kPngSignature), std::end(kPngSignature), data.begin());
}

// A 32-bit BI_RGB bitmap of twice the icon's height: BGRA rows bottom-up, then the AND mask,
// 1 bit a pixel, rows padded to 32 bits; a set bit is a pixel the icon does not cover, which
// must be exactly the pixels of alpha 0.
Picture DecodeBitmap(const Bytes& data, std::uint32_t size) {
  Picture picture{size, size, Bytes(std::size_t{size} * size * 4)};
  EXPECT_EQ(Le(data, 0, 4), 40U) << "BITMAPINFOHEADER";
  EXPECT_EQ(Le(data, 4, 4), size) << "width";
  EXPECT_EQ(Le(data, 8, 4), 2 * size) << "height: the colours and the mask";
  EXPECT_EQ(Le(data, 12, 2), 1U) << "planes";
  EXPECT_EQ(Le(data, 14, 2), 32U) << "bits per pixel";
  EXPECT_EQ(Le(data, 16, 4), 0U) << "BI_RGB";
  // Rounds a row up to whole 32-bit words: 48 pixels need 6 bytes but take (48 + 31) / 32 * 4 = 8,
  // and 16 pixels take 4.
  const std::size_t mask_row = (size + 31) / 32 * 4;
  // The mask follows the 40-byte header and the colours. At 16 pixels it starts at 40 + 1024 =
  // 1064, and with 16 rows of 4 bytes the image ends at 1128.
  const std::size_t mask_at = 40 + std::size_t{size} * size * 4;
  EXPECT_EQ(data.size(), mask_at + mask_row * size) << "colours and mask fill the image";
  // The expectation above does not stop the function, so short data must leave here before the
  // loops index past its end.
  if (data.size() < mask_at + mask_row * size) return picture;
  int mismatches = 0;
  for (std::uint32_t row = 0; row < size; ++row) {
    // The file's first row is the bottom one: at 16 pixels, row 0 goes to y = 15.
    const std::uint32_t y = size - 1 - row;
    for (std::uint32_t x = 0; x < size; ++x) {
      const std::uint8_t* bgra = &data[40 + (std::size_t{row} * size + x) * 4];
      std::uint8_t* rgba = &picture.rgba[(std::size_t{y} * size + x) * 4];
      rgba[0] = bgra[2];
      rgba[1] = bgra[1];
      rgba[2] = bgra[0];
      rgba[3] = bgra[3];
      // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by 7
      // - 2 = 5. The mask is indexed by row, not y, because it is stored bottom-up like the
      // colours.
      const bool uncovered = (data[mask_at + row * mask_row + x / 8] >> (7 - x % 8) & 1) != 0;
      if (uncovered != (bgra[3] == 0)) ++mismatches;
    }
  }
  // Counted over the image and reported once, so a wrong mask does not give a failure for every
  // pixel.
  EXPECT_EQ(mismatches, 0) << "AND mask pixels that disagree with the alpha at " << size;
  return picture;
}

// Not blank: partly covered, partly clear, in more than one colour.
void ExpectAPicture(const Picture& picture) {
  std::size_t covered = 0;
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    // Only fully opaque pixels count, so partly transparent ones add neither cover nor colours.
    if (picture.rgba[i + 3] != 255) continue;
    ++covered;
    colours.insert(std::uint32_t{picture.rgba[i]} << 16 | picture.rgba[i + 1] << 8 |
                   picture.rgba[i + 2]);
  }
  const std::size_t pixels = std::size_t{picture.width} * picture.height;
  // At 16 pixels, 65 to 255 of the 256 must be opaque. A picture of 0 x 0, from a failed decode,
  // fails here too, since 0 is not greater than 0.
  EXPECT_GT(covered, pixels / 4) << "opaque pixels at " << picture.width;
  EXPECT_LT(covered, pixels) << "opaque pixels at " << picture.width;
  EXPECT_GE(colours.size(), 2U) << "opaque colours at " << picture.width;
}

std::string ThemeIcon(std::uint32_t size) {
  char path[4096];
  // The macro is itself the format, and is given the size twice, as two int arguments.
  std::snprintf(path, sizeof path, PENTAGON_FRACTAL_THEME_ICON, static_cast<int>(size),
                static_cast<int>(size));
  return path;
}

TEST(IconFile, SixImagesOfThirtyTwoBitsTheLargestAPngTheOthersBitmapsWithTheirMask) {
  const std::vector<Entry> entries = ReadDirectory(ReadFile(PENTAGON_FRACTAL_ICON_FILE));
  // Fatal, because the loop indexes kSizes by the entry's position.
  ASSERT_EQ(entries.size(), std::size(kSizes));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    const std::uint32_t size = kSizes[i];
    SCOPED_TRACE("image " + std::to_string(i) + ", " + std::to_string(size) + " pixels");
    EXPECT_EQ(entry.width, size);
    EXPECT_EQ(entry.height, size);
    EXPECT_EQ(entry.bit_count, 32U);
    EXPECT_EQ(IsPng(entry.data), size == 256) << "PNG only at 256";
    Picture picture;
    if (IsPng(entry.data)) {
      EXPECT_LT(entry.data.size(), kLargestPng) << "compressed";
      picture = DecodePng(entry.data);
    } else {
      picture = DecodeBitmap(entry.data, size);
    }
    EXPECT_EQ(picture.width, size);
    EXPECT_EQ(picture.height, size);
    ExpectAPicture(picture);

    // The decoded pixels are compared, not the files, so the two may be compressed differently and
    // still match.
    const Picture theme = DecodePng(ReadFile(ThemeIcon(size)));
    EXPECT_EQ(theme.width, size) << ThemeIcon(size);
    EXPECT_EQ(theme.height, size) << ThemeIcon(size);
    EXPECT_TRUE(theme.rgba == picture.rgba) << ThemeIcon(size) << " differs from the icon file";
  }
}

// The X11 program's icon is the .ico's bitmaps, in the same order and pixel for pixel, as the
// values of _NET_WM_ICON: width, height, then 0xAARRGGBB, 32 bits little-endian each.
TEST(IconFile, TheX11IconHoldsTheBitmapsOfTheIconFile) {
  const std::vector<Entry> entries = ReadDirectory(ReadFile(PENTAGON_FRACTAL_ICON_FILE));
  const Bytes x11 = ReadFile(PENTAGON_FRACTAL_X11_ICON_FILE);
  ASSERT_EQ(x11.size() % 4, 0u);
  // Gives the 32-bit value at an index counted in values, not bytes. It does not check the index,
  // so the assertions below must come before the reads.
  const auto value = [&x11](std::size_t index) {
    return std::uint32_t{x11[index * 4]} | std::uint32_t{x11[index * 4 + 1]} << 8 |
           std::uint32_t{x11[index * 4 + 2]} << 16 | std::uint32_t{x11[index * 4 + 3]} << 24;
  };
  std::size_t at = 0;
  for (const Entry& entry : entries) {
    // The PNG image has no counterpart in the X11 file, so it is passed over without moving at.
    if (IsPng(entry.data)) continue;
    SCOPED_TRACE(std::to_string(entry.width) + " pixels");
    const Picture picture = DecodeBitmap(entry.data, entry.width);
    ASSERT_LE((at + 2) * 4, x11.size());
    ASSERT_EQ(value(at), entry.width);
    ASSERT_EQ(value(at + 1), entry.height);
    at += 2;
    // Four bytes of rgba make one value here, so a 16 x 16 image needs 256 more values. This is
    // checked before the loop reads them.
    ASSERT_LE((at + picture.rgba.size() / 4) * 4, x11.size());
    std::size_t differing = 0;
    // at moves on with each pixel, so after the loop it stands at the next image's width.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4, ++at) {
      const std::uint8_t* p = &picture.rgba[i];
      // Alpha moves from last to first: the bytes 0x10, 0x20, 0x30, 0xFF become 0xFF102030.
      const std::uint32_t argb =
          std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      if (value(at) != argb) ++differing;
    }
    EXPECT_EQ(differing, 0u);
  }
  EXPECT_EQ(at * 4, x11.size()) << "nothing after the last bitmap";
}

}  // namespace
