// Lines drawn on a window outside any repaint, collected and sent to the server at once.
//
// The pixels come from the class library's rasterizer, so they are exactly the ones the
// other backends draw. They are gathered in a one-bit mask of the clip rectangle
// (raster/line_mask.h); Flush uploads the rows that hold pixels into a bitmap and fills the
// boxes that hold them through it as a stipple (FillStippled: bits that are 0 leave the
// window alone).
// A press of the button is then two requests of some 40 KB instead of 46650 lines or 150000
// points. The server clips the fill to the part of the window that is visible at that moment,
// so what is covered or off-screen is never drawn. A batch with the same pixels as the one
// before is drawn from what the server kept of that one instead (repeat_fill.h).
#pragma once

#include <span>

#include "platform/backend.h"
#include "platform/geometry.h"
#include "platform/raster/line_mask.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/repeat_fill.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

class X11Display;
struct Xlib;

class LineBatch {
 public:
  // On `display`'s connection, in its windows' `format`.
  LineBatch(X11Display& display, const PixelFormat& format);
  ~LineBatch();
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  // Whether the lines for `target` go into the batch begun last: then Add takes them.
  bool Holds(const DrawTarget& target) const { return holding_ && target == target_; }
  // Sends what was collected and begins a batch for `target`, whose form's window is
  // `window_size` large.
  void Begin(const DrawTarget& target, Size window_size);
  // Adds the pixels of the lines (end points left out), relative to the target's origin,
  // clipped to its clip and to the window.
  void Add(std::span<const LineSegment> lines) { mask_.Add(lines); }
  // Sends the collected pixels (no round trip; the caller flushes the connection).
  void Flush();
  // Flushes and ends the batch: the next line begins a new one (the window changed size).
  void Finish();
  // Drops what was collected for `window`, which is going away.
  void Discard(Window window);

 private:
  void PrepareServerSide();

  const Xlib& xlib_;
  Display* display_;
  const PixelFormat& format_;
  DrawTarget target_;
  bool holding_ = false;  // whether target_ is a batch's
  unsigned long pixel_ = 0;
  LineMask mask_;  // of the target's clip within the window, relative to its origin

  Pixmap stipple_ = kNoResource;
  Size stipple_size_;
  GC stipple_gc_ = nullptr;  // depth 1, for uploading the mask
  GC fill_gc_ = nullptr;     // the window's depth, FillStippled
  RepeatFill repeat_;        // for a batch with the same pixels as the one before
};

}  // namespace platform::x11
