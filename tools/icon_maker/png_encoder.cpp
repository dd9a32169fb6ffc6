/*
 * Builds a PNG in memory by wrapping data in layers: Scanlines turns pixels into rows with filter
 * bytes, ZlibStored puts those into a zlib stream, and PutChunk frames each part with length, type
 * and CRC. Chunk fields and the Adler-32 are big-endian, while stored-block lengths are
 * little-endian, so ZlibStored writes the latter byte by byte.
 */
#include "png_encoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace icon_maker {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kMaxStoredBlock = 65535;

std::uint32_t Crc32(const Bytes& bytes, std::size_t begin) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = begin; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::uint32_t Adler32(const Bytes& bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : bytes) {
    // Reducing at each step keeps both sums below 65521, so neither overflows and each fits its
    // 16-bit half of the result.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBigEndian32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so its start is taken after the
  // length is written.
  const std::size_t crc_begin = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, Crc32(out, crc_begin));
}

// Each row is preceded by its filter type, 0 (none).
Bytes Scanlines(const RgbaImage& image) {
  const std::size_t row_bytes = static_cast<std::size_t>(image.size) * 4;
  Bytes raw;
  raw.reserve((row_bytes + 1) * image.size);
  for (int y = 0; y < image.size; ++y) {
    raw.push_back(0);
    const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row_bytes);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(row_bytes));
  }
  return raw;
}

Bytes ZlibStored(const Bytes& raw) {
  Bytes out{0x78, 0x01};  // deflate, 32 KiB window, no preset dictionary, check bits valid
  std::size_t offset = 0;
  // The body runs once even for empty input, because a deflate stream needs a final block. 70000
  // bytes give a block of 65535 with last false, then one of 4465 with last true.
  do {
    const std::size_t length = std::min(kMaxStoredBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  PutBigEndian32(out, Adler32(raw));
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  Bytes header;
  PutBigEndian32(header, static_cast<std::uint32_t>(image.size));  // width
  PutBigEndian32(header, static_cast<std::uint32_t>(image.size));  // height
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
  Bytes png(kSignature.begin(), kSignature.end());
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", ZlibStored(Scanlines(image)));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace icon_maker
