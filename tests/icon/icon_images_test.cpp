// Reading the application icon as the X11 program carries it, from files built value by value.
#include "platform/icon/icon_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::icon::HasIconImages;
using platform::icon::IconImage;
using platform::icon::IconImagesWithin;
using platform::icon::ReadIconImage;

// 32-bit values, little-endian.
std::vector<std::byte> File(std::initializer_list<std::uint32_t> values) {
  std::vector<std::byte> bytes;
  for (const std::uint32_t value : values) {
    // The lowest byte goes first: 0xFF102030 is stored as 0x30, 0x20, 0x10, 0xFF.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::byte(value >> shift & 0xFF));
  }
  return bytes;
}

// The file holds images of 2x1, 1x2 and again 2x1. The last has other pixels, so a reader that
// returned it instead of the first would fail. The first and second have the same number of
// pixels, so width and height must both be matched.
TEST(IconImages, ReadsTheFirstImageOfTheSizeAsked) {
  const std::vector<std::byte> file = File(
      {2, 1, 0xFF102030, 0x80112131, 1, 2, 0x01020304, 0xFFFFFFFF, 2, 1, 0x55555555, 0x66666666});
  ASSERT_TRUE(HasIconImages(file));
  const struct {
    platform::Size size;
    std::vector<std::uint32_t> argb;  // none: no image of that size
  } kCases[] = {
      {{2, 1}, {0xFF102030, 0x80112131}},
      {{1, 2}, {0x01020304, 0xFFFFFFFF}},
      {{1, 1}, {}},
      {{2, 2}, {}},
  };
  for (const auto& c : kCases) {
    const std::optional<IconImage> image = ReadIconImage(file, c.size);
    const std::string size = std::to_string(c.size.width) + "x" + std::to_string(c.size.height);
    ASSERT_EQ(image.has_value(), !c.argb.empty()) << size;
    if (!image) continue;
    EXPECT_EQ(image->width, c.size.width) << size;
    EXPECT_EQ(image->height, c.size.height) << size;
    EXPECT_EQ(image->argb, c.argb) << size;
  }
}

// One fault refuses the whole file, even where an image before it is complete: the file cut off in
// its second image starts with a whole 1x1 image, and asking for 1x1 must still give nothing.
TEST(IconImages, RefusesAFileThatIsNotWholeImages) {
  struct Case {
    const char* what;
    std::vector<std::byte> file;
  };
  // Without the last byte this is 11 bytes; with it, it would be a valid image of one pixel.
  std::vector<std::byte> ragged = File({1, 1, 7});
  ragged.pop_back();
  // In the last case, the product of the two sizes in 32 bits wraps to 1, just the number of
  // pixels that follow, so a check by that product would accept the file.
  const Case kCases[] = {
      {"empty", {}},
      {"not whole values", ragged},
      {"a size without pixels", File({1, 1})},
      {"one pixel short", File({2, 2, 1, 2, 3})},
      {"a pixel too many", File({1, 1, 5, 6})},
      {"no width", File({0, 1})},
      {"no height", File({1, 0})},
      {"too wide", File({1025, 1, 0})},
      {"a second image cut off", File({1, 1, 5, 2, 2, 1})},
      {"a size so large it wraps", File({0xFFFFFFFF, 0xFFFFFFFF, 1})},
  };
  for (const Case& c : kCases) {
    EXPECT_FALSE(HasIconImages(c.file)) << c.what;
    for (const platform::Size size : {platform::Size{1, 1}, platform::Size{2, 2}}) {
      EXPECT_FALSE(ReadIconImage(c.file, size).has_value()) << c.what;
    }
    // The limit of 1 MiB is far above each file's size, so an empty result comes from the fault
    // and not from the limit.
    EXPECT_TRUE(IconImagesWithin(c.file, 1 << 20).empty()) << c.what;
  }
}

// Images of 16, 44, 16 and 24 bytes (sizes and pixels); of the two of 16 bytes, the first
// counts as the larger.
TEST(IconImages, DropTheirLargestUntilTheRestFits) {
  // a and c take the same 16 bytes but differ in shape and pixels, so the result shows which of
  // them was dropped.
  const std::vector<std::uint32_t> a{2, 1, 0xA0000001, 0xA0000002};
  const std::vector<std::uint32_t> b{3, 3, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9};
  const std::vector<std::uint32_t> c{1, 2, 0xC0000001, 0xC0000002};
  const std::vector<std::uint32_t> d{2, 2, 0xD1, 0xD2, 0xD3, 0xD4};
  // Joins the images in the order given. It takes pointers because an initializer list of vectors
  // would copy them.
  const auto file_of = [](std::initializer_list<const std::vector<std::uint32_t>*> images) {
    std::vector<std::byte> bytes;
    for (const std::vector<std::uint32_t>* image : images) {
      for (const std::uint32_t value : *image) {
        for (int shift = 0; shift < 32; shift += 8) {
          bytes.push_back(std::byte(value >> shift & 0xFF));
        }
      }
    }
    return bytes;
  };
  const std::vector<std::byte> file = file_of({&a, &b, &c, &d});
  ASSERT_EQ(file.size(), 100U);
  // Dropping b leaves 100 - 44 = 56 bytes, dropping d then leaves 32, and dropping a leaves the 16
  // of c. Each limit is tried at such a sum or one below it, where the next image has to go. Those
  // kept stay in file order, and a limit below 16 leaves nothing.
  const struct {
    std::size_t limit;
    std::vector<std::byte> kept;
  } kCases[] = {
      {1000, file},
      {100, file},
      {99, file_of({&a, &c, &d})},
      {56, file_of({&a, &c, &d})},
      {55, file_of({&a, &c})},
      {31, file_of({&c})},
      {16, file_of({&c})},
      {15, {}},
      {0, {}},
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(IconImagesWithin(file, k.limit), k.kept) << "at most " << k.limit << " bytes";
  }
}

}  // namespace
