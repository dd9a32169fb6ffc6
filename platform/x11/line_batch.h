// Lines drawn on a window outside any repaint, collected and sent to the server at once.
//
// The pixels come from the class library's rasterizer, so they are exactly the ones the
// other backends draw. They are gathered in a one-bit mask of the clip rectangle; Flush
// uploads the rows that hold pixels into a bitmap and fills their bounding box through it as
// a stipple (FillStippled: bits that are 0 leave the window alone). A press of the button is
// then two requests of some 40 KB instead of 46650 lines or 150000 points. The server clips
// the fill to the part of the window that is visible at that moment, so what is covered or
// off-screen is never drawn.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/x11/pixel_format.h"

namespace platform::x11 {

class LineBatch {
 public:
  LineBatch(Display* display, const PixelFormat& format) : display_(display), format_(format) {}
  ~LineBatch();
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  // Adds the pixels of the line from `from` to `to` (end point left out), both relative to
  // `origin` in the window, clipped to `clip` (relative to `origin` too) and to the window's
  // `window_size`. A line for another window, clip or colour sends what was collected before.
  void AddLine(Window window, Size window_size, Point origin, const Rect& clip, Rgb color,
               Point from, Point to);
  // Sends the collected pixels (no round trip; the caller flushes the connection).
  void Flush();
  // Drops what was collected for `window`, which is going away.
  void Discard(Window window);

 private:
  // What the lines of one batch share, as asked for.
  struct Target {
    Window window;
    Size window_size;
    Point origin;
    Rect clip;
    Rgb color;
    friend bool operator==(const Target&, const Target&) = default;
  };

  void Begin(const Target& target);
  void Plot(Point p) {
    mask_[static_cast<std::size_t>(p.y) * stride_ + p.x / 8] |=
        static_cast<std::uint8_t>(1U << (p.x % 8));
  }
  void PrepareServerSide();
  void ClearMask();

  Display* display_;
  const PixelFormat& format_;
  std::optional<Target> target_;
  Rect clip_;  // the target's clip within the window, relative to its origin
  unsigned long pixel_ = 0;
  std::int32_t width_ = 0;  // of clip_
  std::int32_t height_ = 0;
  std::int32_t stride_ = 0;         // bytes per mask row
  std::vector<std::uint8_t> mask_;  // bit x % 8 of byte x / 8 of a row is pixel x
  Rect dirty_;                      // the bounding box of the set bits, in mask coordinates

  Pixmap stipple_ = None;
  Size stipple_size_;
  GC stipple_gc_ = nullptr;  // depth 1, for uploading the mask
  GC fill_gc_ = nullptr;     // the window's depth, FillStippled
};

}  // namespace platform::x11
