// A batch of lines with the same pixels as the batch before it, drawn again through the
// RENDER extension.
//
// The program draws one fixed figure on every press, so batch after batch holds the same
// mask. The stippled fill (line_batch.h) costs the X server time for each pixel of the boxes
// it covers, spent unpacking the bitmap bit by bit; RENDER's composite of a solid colour
// through a mask of one byte a pixel takes the pixels sixteen at a time and skips what the
// mask leaves out. Turning the bitmap into such a mask on the server costs more than one
// stippled fill, so it is made once, when a batch repeats the one before, from the bitmap
// already there, and kept for the batches that repeat it again. A batch that differs is
// stippled and remembered in its turn.
//
// libXrender is loaded on the first repeat. Without it, or without RENDER on the server,
// Draw says so and every batch is stippled.
#pragma once

#include <memory>

#include "platform/geometry.h"
#include "platform/raster/line_mask.h"
#include "platform/raster/mask_copy.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

class X11Display;
struct Xlib;

class RepeatFill {
 public:
  // On `display`'s connection; libXrender comes from it too (X11Display::RenderLibrary).
  explicit RepeatFill(X11Display& display);
  ~RepeatFill();
  RepeatFill(const RepeatFill&) = delete;
  RepeatFill& operator=(const RepeatFill&) = delete;

  // Whether the pixels of `mask`, whose set pixels all lie in `bounds` (LineMask::Bounds), are
  // the ones remembered.
  bool Repeats(const LineMask& mask, const Rect& bounds) const;
  // Remembers the pixels of `mask` (set in `bounds` only), whose rows from bounds.top to
  // bounds.bottom `bitmap`, of the mask's extent, now holds too.
  void Remember(const LineMask& mask, const Rect& bounds, Pixmap bitmap);
  // Draws the remembered pixels in `pixel` on `window`, the mask's pixel (0, 0) at `origin`.
  // False if RENDER is not there to do it: the caller fills as before.
  bool Draw(Window window, Point origin, unsigned long pixel);
  // Frees what was made for `window`, which is going away.
  void Discard(Window window);

 private:
  struct Library;
  struct Server;
  bool Ready();
  void MakeAlpha();
  void SetColor(unsigned long pixel);
  void Target(Window window);

  Display* display_;
  const Xlib& xlib_;
  X11Display& connection_;
  std::unique_ptr<Library> library_;  // once loaded
  std::unique_ptr<Server> server_;    // what RENDER keeps for us, once it is known to be there
  bool absent_ = false;               // RENDER or libXrender is not there

  MaskCopy remembered_;  // the pixels remembered, which `bitmap_` holds on the server
  Pixmap bitmap_ = kNoResource;
};

}  // namespace platform::x11
