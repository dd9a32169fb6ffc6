// The directions of a pentagon's six vertices: the sine and cosine of (k pi 2) / 5 + phi for
// k = 0 to 5, in the figure's number format.
//
// Sine and cosine are pure functions, so within one figure each distinct angle phi needs them
// only once: the figure's pentagons turn through a few hundred angles, while it asks for some
// 64000 sines and cosines. DirectionTable keeps each phi's six directions for as long as it
// lives, which is one drawing call of the figure; DirectDirections computes them every time
// and is what the tests compare it with.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "fractal/extended_format.h"

namespace fractal {

template <class Format>
using VertexDirections = std::array<SineCosine<typename Format::Real>, 6>;

template <class Format>
using VertexAngles = std::array<typename Format::Real, 6>;

template <class Format>
VertexDirections<Format> DirectionsAt(const VertexAngles<Format>& vertex_angles, double phi) {
  using Real = typename Format::Real;
  VertexDirections<Format> directions;
  for (std::size_t k = 0; k < 6; ++k) directions[k] = Format::SinCos(vertex_angles[k] + Real(phi));
  return directions;
}

template <class Format>
class DirectDirections {
 public:
  // `vertex_angles` holds (k pi 2) / 5 for k = 0 to 5, the angle of vertex k from vertex 0.
  explicit DirectDirections(const VertexAngles<Format>& vertex_angles)
      : vertex_angles_(vertex_angles) {}

  VertexDirections<Format> Of(double phi) const {
    return DirectionsAt<Format>(vertex_angles_, phi);
  }

 private:
  VertexAngles<Format> vertex_angles_;
};

// An open-addressing hash table from the bits of phi to its directions. Angles are equal
// exactly when their bits are: the key is the double that the figure hands on, not a value
// near it.
template <class Format>
class DirectionTable {
 public:
  explicit DirectionTable(const VertexAngles<Format>& vertex_angles)
      : vertex_angles_(vertex_angles), slots_(kInitialSlots, kEmpty) {}

  const VertexDirections<Format>& Of(double phi) {
    const auto key = std::bit_cast<std::uint64_t>(phi);
    std::size_t slot = SlotOf(key);
    while (slots_[slot] != kEmpty) {
      const std::uint32_t index = slots_[slot];
      if (keys_[index] == key) return directions_[index];
      slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = static_cast<std::uint32_t>(keys_.size());
    keys_.push_back(key);
    directions_.push_back(DirectionsAt<Format>(vertex_angles_, phi));
    if (keys_.size() * 2 > slots_.size()) Grow();
    return directions_.back();
  }

 private:
  static constexpr std::size_t kInitialSlots = 64;  // a power of two
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  std::size_t SlotOf(std::uint64_t key) const {
    // Fibonacci hashing: the top bits of the product spread keys that differ in any bit.
    const int shift = 64 - std::countr_zero(slots_.size());
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift);
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, kEmpty);
    for (std::uint32_t index = 0; index < keys_.size(); ++index) {
      std::size_t slot = SlotOf(keys_[index]);
      while (slots_[slot] != kEmpty) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = index;
    }
  }

  VertexAngles<Format> vertex_angles_;
  std::vector<std::uint32_t> slots_;  // an index into keys_ and directions_, or kEmpty
  std::vector<std::uint64_t> keys_;
  // A deque, so that what Of hands out stays where it is while the table grows.
  std::deque<VertexDirections<Format>> directions_;
};

}  // namespace fractal
