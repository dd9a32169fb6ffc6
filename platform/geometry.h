// Points, rectangles and colours shared by the class library and its backends.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// The positions and sizes a layout may give: what every backend can show. X11 takes positions
// in 16 signed bits and sizes up to 32767; within these bounds no edge (position plus size)
// can overflow either.
inline constexpr std::int32_t kMinPosition = -32768;
inline constexpr std::int32_t kMaxPosition = 32767;
inline constexpr std::int32_t kMaxExtent = 32767;

struct Point {
  std::int32_t x{};
  std::int32_t y{};
  friend bool operator==(Point, Point) = default;
};

// A line from `from` up to but not including `to`.
struct LineSegment {
  Point from;
  Point to;
  friend bool operator==(const LineSegment&, const LineSegment&) = default;
};

struct Size {
  std::int32_t width{};
  std::int32_t height{};
  friend bool operator==(Size, Size) = default;
};

// Right and bottom are exclusive, as in the Windows graphics interface.
struct Rect {
  std::int32_t left{};
  std::int32_t top{};
  std::int32_t right{};
  std::int32_t bottom{};

  static constexpr Rect FromBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height) {
    return {left, top, left + width, top + height};
  }
  constexpr std::int32_t Width() const { return right - left; }
  constexpr std::int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr Rect Intersect(const Rect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  constexpr Rect Union(const Rect& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Rgb {
  std::uint8_t red{};
  std::uint8_t green{};
  std::uint8_t blue{};
  friend bool operator==(Rgb, Rgb) = default;
};

}  // namespace platform
