#include "platform/wayland/mask_row.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace platform::wayland {
namespace {

// Four pixels, as one vector of the machine's (SSE2's, NEON's).
using FourPixels [[gnu::vector_size(16)]] = std::uint32_t;

constexpr std::uint32_t AllOnesIf(std::uint32_t bits, std::uint32_t bit) {
  return (bits >> bit & 1) != 0 ? ~0u : 0u;
}

// The four pixels that four bits of a mask stand for: all ones where a bit is set.
constexpr std::array<FourPixels, 16> kSetPixels = [] {
  std::array<FourPixels, 16> set{};
  for (std::uint32_t bits = 0; bits < 16; ++bits) {
    set[bits] =
        FourPixels{AllOnesIf(bits, 0), AllOnesIf(bits, 1), AllOnesIf(bits, 2), AllOnesIf(bits, 3)};
  }
  return set;
}();

}  // namespace

// A word whose 32 pixels all lie in the row is blended in four pixels at a time, with no
// branch for each pixel: a set bit is a branch the processor cannot guess, and a figure's
// mask word has a dozen of them. The last word, which may reach past the row's end, is set
// pixel by pixel.
void SetMaskRow(const std::uint32_t* words, std::int32_t width, std::uint32_t* row,
                std::uint32_t pixel) {
  const auto whole = static_cast<std::size_t>(width / 32);
  const FourPixels pixels{pixel, pixel, pixel, pixel};
  for (std::size_t word = 0; word < whole; ++word) {
    const std::uint32_t bits = words[word];
    if (bits == 0) continue;
    std::uint32_t* four = row + word * 32;
    for (std::uint32_t shift = 0; shift < 32; shift += 4, four += 4) {
      const FourPixels set = kSetPixels[bits >> shift & 15];
      FourPixels now;
      std::memcpy(&now, four, sizeof now);
      now = (now & ~set) | (pixels & set);
      std::memcpy(four, &now, sizeof now);
    }
  }
  const auto words_in_row = static_cast<std::size_t>((width + 31) / 32);
  for (std::size_t word = whole; word < words_in_row; ++word) {
    for (std::uint32_t bits = words[word]; bits != 0; bits &= bits - 1) {
      row[word * 32 + static_cast<std::size_t>(std::countr_zero(bits))] = pixel;
    }
  }
}

}  // namespace platform::wayland
