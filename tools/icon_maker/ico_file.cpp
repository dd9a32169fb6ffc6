#include "tools/icon_maker/ico_file.h"

#include "tools/icon_maker/png_file.h"

namespace icon_maker {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kDirectorySize = 6;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint32_t kBitmapHeaderSize = 40;

void Put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A BITMAPINFOHEADER whose height counts the colour rows and the mask rows, then the BGRA
// rows bottom to top, then the mask (1 = transparent), rows padded to 32 bits.
Bytes EncodeBitmap(const RgbaImage& image) {
  const auto size = static_cast<std::uint32_t>(image.size);
  const std::uint32_t mask_row_bytes = (size + 31) / 32 * 4;
  Bytes out;
  Put32(out, kBitmapHeaderSize);
  Put32(out, size);
  Put32(out, size * 2);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // BI_RGB
  Put32(out, size * size * 4 + mask_row_bytes * size);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and palette: unused
  for (std::uint32_t row = size; row-- > 0;) {
    for (std::uint32_t x = 0; x < size; ++x) {
      const std::uint8_t* rgba = &image.rgba[(row * size + x) * 4];
      out.insert(out.end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
    }
  }
  for (std::uint32_t row = size; row-- > 0;) {
    Bytes mask(mask_row_bytes, 0);
    for (std::uint32_t x = 0; x < size; ++x) {
      if (image.rgba[(row * size + x) * 4 + 3] == 0) {
        mask[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), mask.begin(), mask.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> WriteIco(const std::vector<IcoEntry>& entries) {
  std::vector<Bytes> images;
  for (const IcoEntry& entry : entries) {
    images.push_back(entry.encoding == IcoEncoding::kPng ? EncodePng(entry.image)
                                                         : EncodeBitmap(entry.image));
  }
  Bytes out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  auto offset = static_cast<std::uint32_t>(kDirectorySize + kEntrySize * entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The directory holds sizes in one byte each; 0 stands for 256.
    const auto size = static_cast<std::uint8_t>(entries[i].image.size & 0xFF);
    out.insert(out.end(), {size, size, 0, 0});  // no palette, reserved
    Put16(out, 1);                              // planes
    Put16(out, 32);                             // bits per pixel
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace icon_maker
