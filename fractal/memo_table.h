// Values that the figure works out from an angle and a radius alone, kept for one drawing
// call: the directions of a pentagon's vertices, its vertex offsets, the steps of a star.
//
// They are pure functions of the bits of their arguments, so within one figure each distinct
// pair needs them only once: the figure's 9330 pentagons and 1555 stars turn through 62
// angles and come in 5 sizes, so some 134 pentagon shapes and 79 star shapes. MemoTable keeps
// each pair's value for as long as it lives, which is one drawing call of the figure;
// NoMemo works the value out every time and is what the tests compare it with. Either way
// the value is the same, computed by the same code, with every rounding where it is.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace fractal {

// What a value is worked out from: an angle, and a radius (0 for a value that has none).
struct MemoKey {
  double angle;
  double radius;
};

template <class Value>
class NoMemo {
 public:
  template <class Compute>
  Value Of(const MemoKey& /*key*/, const Compute& compute) const {
    return compute();
  }
};

// An open-addressing hash table from the bits of the key to its value. Keys are equal exactly
// when their bits are: the key is the doubles that the figure hands on, not values near them.
template <class Value>
class MemoTable {
 public:
  MemoTable() : slots_(kInitialSlots, kEmpty) {}

  // The value of `key`; compute() gives it the first time.
  template <class Compute>
  const Value& Of(const MemoKey& key, const Compute& compute) {
    const Bits bits{std::bit_cast<std::uint64_t>(key.angle),
                    std::bit_cast<std::uint64_t>(key.radius)};
    std::size_t slot = SlotOf(bits);
    while (slots_[slot] != kEmpty) {
      const std::uint32_t index = slots_[slot];
      if (keys_[index] == bits) return values_[index];
      slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = static_cast<std::uint32_t>(keys_.size());
    keys_.push_back(bits);
    values_.push_back(compute());
    if (keys_.size() * 2 > slots_.size()) Grow();
    return values_.back();
  }

 private:
  struct Bits {
    std::uint64_t angle;
    std::uint64_t radius;
    bool operator==(const Bits&) const = default;
  };

  static constexpr std::size_t kInitialSlots =
      512;  // a power of two, above twice the figure's 134 shapes
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  std::size_t SlotOf(const Bits& bits) const {
    // Fibonacci hashing: the top bits of the product spread keys that differ in any bit.
    const int shift = 64 - std::countr_zero(slots_.size());
    const std::uint64_t mixed = bits.angle ^ std::rotl(bits.radius, 29);
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ULL) >> shift);
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, kEmpty);
    for (std::uint32_t index = 0; index < keys_.size(); ++index) {
      std::size_t slot = SlotOf(keys_[index]);
      while (slots_[slot] != kEmpty) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = index;
    }
  }

  std::vector<std::uint32_t> slots_;  // an index into keys_ and values_, or kEmpty
  std::vector<Bits> keys_;
  // A deque, so that what Of hands out stays where it is while the table grows.
  std::deque<Value> values_;
};

}  // namespace fractal
