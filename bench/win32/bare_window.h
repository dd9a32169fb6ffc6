// The floor the Windows program is measured against: the least a Win32 program does to open a
// window like the program's and draw the figure's lines on a press of Space. No button, font,
// icon or class library; the lines are the program's own, worked out once at start-up, and
// each press draws them through the window's DC with the origin and clip of the program's paint
// box. How they are drawn is the one thing its two variants differ in.
#pragma once

#include <windows.h>

#include <span>

#include "platform/geometry.h"

namespace bare_window {

// Draws the figure's lines on the DC, whose origin and clip are set.
using DrawLines = void (*)(HDC dc, std::span<const platform::LineSegment> lines);

// Runs the window until it is closed; returns the program's exit status.
int Run(DrawLines draw);

}  // namespace bare_window
