#include "tools/icon_maker/icon_picture.h"

#include <array>
#include <cmath>
#include <numbers>

namespace icon_maker {
namespace {

struct Vec {
  double x;
  double y;
};

using Pentagon = std::array<Vec, 5>;

struct Colour {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

constexpr Colour kOuterColour{32, 72, 150};
constexpr Colour kInnerColour{250, 204, 64};
constexpr int kSamples = 4;  // per axis

// Vertex 0 at `angle` (radians, y downwards), the others clockwise.
Pentagon MakePentagon(Vec centre, double radius, double angle) {
  Pentagon pentagon{};
  for (int k = 0; k < 5; ++k) {
    const double a = angle + k * 2 * std::numbers::pi / 5;
    pentagon[k] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
  }
  return pentagon;
}

// The vertices run clockwise on the screen, so inside is on the right of every edge.
bool Inside(const Pentagon& pentagon, Vec p) {
  for (int k = 0; k < 5; ++k) {
    const Vec a = pentagon[k];
    const Vec b = pentagon[(k + 1) % 5];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

}  // namespace

RgbaImage DrawPentagonPicture(int size) {
  const double s = size;
  // The outer pentagon's bounding box is centred in the square: it reaches from the top
  // vertex at radius r above the centre to the base at r cos 36 below it.
  const double radius = 0.5 * s / std::cos(std::numbers::pi / 10);
  const double cos36 = std::cos(std::numbers::pi / 5);
  const Vec centre{0.5 * s, 0.5 * s + 0.5 * radius * (1 - cos36)};
  const Pentagon outer = MakePentagon(centre, radius * 0.98, -std::numbers::pi / 2);
  const Pentagon inner = MakePentagon(centre, radius / (2 * cos36 + 1), std::numbers::pi / 2);

  RgbaImage image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int outer_hits = 0;
      int inner_hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Vec p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
          if (Inside(inner, p)) {
            ++inner_hits;
          } else if (Inside(outer, p)) {
            ++outer_hits;
          }
        }
      }
      const int hits = outer_hits + inner_hits;
      std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      if (hits == 0) continue;  // transparent black
      const auto mix = [&](std::uint8_t outer_part, std::uint8_t inner_part) {
        return static_cast<std::uint8_t>((outer_part * outer_hits + inner_part * inner_hits) /
                                         hits);
      };
      pixel[0] = mix(kOuterColour.red, kInnerColour.red);
      pixel[1] = mix(kOuterColour.green, kInnerColour.green);
      pixel[2] = mix(kOuterColour.blue, kInnerColour.blue);
      pixel[3] = static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples));
    }
  }
  return image;
}

}  // namespace icon_maker
