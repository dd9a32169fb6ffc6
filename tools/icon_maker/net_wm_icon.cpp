/*
 * Flattens square images one after another into a single byte vector; every number passes through
 * Append, so the byte order is the same on any host.
 */
#include "tools/icon_maker/net_wm_icon.h"

namespace icon_maker {
namespace {

void Append(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> WriteNetWmIcon(const std::vector<const RgbaImage*>& images) {
  std::vector<std::uint8_t> out;
  for (const RgbaImage* image : images) {
    const auto size = static_cast<std::uint32_t>(image->size);
    Append(out, size);
    Append(out, size);
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
      const std::uint8_t* p = &image->rgba[i];
      // A pixel with R 0x11, G 0x22, B 0x33 and A 0x44 becomes 0x44112233, which Append stores as
      // 33 22 11 44.
      Append(out, std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 |
                      p[2]);
    }
  }
  return out;
}

}  // namespace icon_maker
