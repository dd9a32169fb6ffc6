// A run of one-pixel lines drawn on a device context with as few GDI calls as it takes.
#pragma once

#include <windows.h>

#include <span>

#include "platform/geometry.h"

namespace platform {

// Draws `lines` on `dc` with its pen, exactly as MoveToEx and LineTo would draw each in turn
// (each from its `from` up to but not including its `to`), and leaves the DC's current position
// where that would: at the last line's `to`. The lines go down in PolyPolyline calls of one
// two-point polyline each, as GDI leaves out the last point of every polyline as LineTo does.
// Returns false if GDI failed.
bool DrawLineRun(HDC dc, std::span<const LineSegment> lines);

}  // namespace platform
