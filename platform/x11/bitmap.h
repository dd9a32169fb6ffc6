// Pixmaps of depth 1 (bitmaps), made and filled without Xlib's cursor hooks.
//
// Xlib hands every new bitmap (XCreatePixmap, XCreateBitmapFromData) and every whole 1-bit
// image copied into a drawable with GXcopy (XPutImage) to libXcursor, which it loads for that
// on the spot, in case the bitmap is to become a cursor; libXcursor loads libXrender and asks
// the server twice about the RENDER extension. The program makes bitmaps for its icon's mask
// before its window shows and for its lines' mask, and none of them ever becomes a cursor. So
// the CreatePixmap request is written out as Xlib writes it, without the notice
// (xlib_requests.h), and images go in with GXor onto cleared bits (PutBits), which Xlib does
// not hand on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/geometry.h"
#include "platform/x11/xlib_handles.h"

namespace platform::x11 {

struct Xlib;

Pixmap CreateBitmap(const Xlib& xlib, Display* display, Drawable drawable, Size size);

// Puts `image` (XYBitmap, depth 1) at `to` in `bitmap`, with `gc`, a GC of depth 1 whose
// function this changes: the area is cleared, then the image's bits are or-ed in.
void PutBits(const Xlib& xlib, Display* display, Drawable bitmap, GC gc, XImage& image, Point to);

// Describes `bits` as an XYBitmap image of depth 1 in `image`: rows of `row_bytes` bytes in
// scan-line units of `unit` bits (8, 16 or 32) in the machine's byte order, pixel x of a row in
// bit x % unit of unit x / unit (for 8, bit x % 8 of byte x / 8), rows padded to a unit. False
// if Xlib does not take the description.
bool DescribeBits(const Xlib& xlib, XImage& image, Size size, const std::uint8_t* bits,
                  std::size_t row_bytes, int unit);

// A bitmap holding `bits`: rows of `row_bytes` bytes, pixel x of a row in bit x % 8 of byte
// x / 8, 1 for set.
Pixmap CreateBitmapFromBits(const Xlib& xlib, Display* display, Drawable drawable, Size size,
                            std::span<const std::uint8_t> bits, std::size_t row_bytes);

}  // namespace platform::x11
