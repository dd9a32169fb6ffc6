/*
 * Draws a push button in layers, each over the last: face, border, caption, then focus dots. Paint
 * picks the colours from the button's state and hands the face colour to the caption, which is
 * blended against it in memory instead of being read back from the window. The layers share one
 * GC, so a step that fills or draws points sets its own foreground first.
 */
#include "platform/x11/button_painter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform::x11 {
namespace {

// The colours of the themed push button of Windows 10, whose accent colour is its default blue.
struct Scheme {
  Rgb border;
  Rgb face;
};
constexpr Scheme kNormal{.border = {173, 173, 173}, .face = {225, 225, 225}};
constexpr Scheme kHot{.border = {0, 120, 215}, .face = {229, 241, 251}};
constexpr Scheme kPressed{.border = {0, 84, 153}, .face = {204, 228, 247}};
constexpr Rgb kAccent{0, 120, 215};
constexpr Rgb kText{0, 0, 0};

// The focus rectangle lies this far inside the button's edge, inside the default ring.
constexpr std::int32_t kFocusInset = 3;

// Pressed wins over hot, so a button that is both gets the darker face.
const Scheme& SchemeOf(ButtonLook look) {
  if (look.pressed) return kPressed;
  if (look.hot) return kHot;
  return kNormal;
}

// XRectangle's sides are unsigned 16-bit values; without the clamp a length of -3 would turn into
// 65533.
unsigned short Extent(std::int32_t length) {
  return static_cast<unsigned short>(std::max(length, 0));
}

}  // namespace

// The GC fits only drawables of the root window's depth, so the button windows need that depth.
// The format is kept by reference and must outlive the painter, as must the open display.
ButtonPainter::ButtonPainter(Display* display, const PixelFormat& format)
    : display_(display),
      format_(format),
      depth_(DefaultDepth(display, DefaultScreen(display))),
      gc_(XCreateGC(display, DefaultRootWindow(display), 0, nullptr)) {}

ButtonPainter::~ButtonPainter() {
  XFreeGC(display_, gc_);
}

void ButtonPainter::Paint(Window window, Size size, const std::string& caption, ButtonLook look) {
  const Scheme& scheme = SchemeOf(look);
  XSetForeground(display_, gc_, format_.PixelOf(scheme.face));
  XFillRectangle(display_, window, gc_, 0, 0, Extent(size.width), Extent(size.height));
  // The default button's border is two pixels of the accent colour, unless it is pressed.
  const bool default_border = look.focused && !look.pressed;
  FillRing(window, size, 0, format_.PixelOf(default_border ? kAccent : scheme.border));
  if (default_border) FillRing(window, size, 1, format_.PixelOf(kAccent));
  DrawCaption(window, size, caption, scheme.face);
  if (look.focused && look.window_active) DrawFocusRectangle(window, size);
}

// The one-pixel outline of the rectangle `inset` pixels in from the window's edges.
void ButtonPainter::FillRing(Window window, Size size, std::int32_t inset, unsigned long pixel) {
  // For a 75 by 23 window and inset 1 the ring is 73 by 21, with its bottom edge at y 21 and its
  // right edge at x 73.
  const std::int32_t width = size.width - 2 * inset;
  const std::int32_t height = size.height - 2 * inset;
  if (width <= 0 || height <= 0) return;
  const auto near = static_cast<short>(inset);
  const std::array<XRectangle, 4> edges{
      XRectangle{near, near, Extent(width), 1},
      XRectangle{near, static_cast<short>(inset + height - 1), Extent(width), 1},
      XRectangle{near, near, 1, Extent(height)},
      XRectangle{static_cast<short>(inset + width - 1), near, 1, Extent(height)}};
  XSetForeground(display_, gc_, pixel);
  XFillRectangles(display_, window, gc_, const_cast<XRectangle*>(edges.data()),
                  static_cast<int>(edges.size()));
}

// Every other pixel of a rectangle inside the border, like the Windows focus rectangle.
void ButtonPainter::DrawFocusRectangle(Window window, Size size) {
  const std::int32_t left = kFocusInset;
  const std::int32_t top = kFocusInset;
  const std::int32_t right = size.width - 1 - kFocusInset;
  const std::int32_t bottom = size.height - 1 - kFocusInset;
  if (right <= left || bottom <= top) return;
  std::vector<XPoint> points;
  const auto add = [&points](std::int32_t x, std::int32_t y) {
    // Neighbouring pixels differ in the parity of x + y, so the dots keep alternating round the
    // corners. In a 75 by 23 button the top row, y 3, gets x 3, 5 and so on to 71.
    if ((x + y) % 2 == 0) points.push_back({static_cast<short>(x), static_cast<short>(y)});
  };
  for (std::int32_t x = left; x <= right; ++x) {
    add(x, top);
    add(x, bottom);
  }
  for (std::int32_t y = top + 1; y < bottom; ++y) {
    add(left, y);
    add(right, y);
  }
  XSetForeground(display_, gc_, format_.PixelOf(kText));
  XDrawPoints(display_, window, gc_, points.data(), static_cast<int>(points.size()),
              CoordModeOrigin);
}

// The caption's pixels, the text colour blended into the face by their coverage, sent as one
// image.
void ButtonPainter::DrawCaption(Window window, Size size, const std::string& caption, Rgb face) {
  if (caption.empty()) return;
  const CaptionPixels* pixels = font_.Get(caption);
  if (pixels == nullptr || pixels->box.IsEmpty()) return;
  // Centres the advance and the line height, not the inked box, so the baseline does not depend on
  // which letters have descenders. In a 75 by 23 button, an advance of 40, ascent 11 and descent 3
  // put the pen at x 17, y 15.
  const Point pen{(size.width - pixels->advance) / 2,
                  (size.height - (pixels->ascent + pixels->descent)) / 2 + pixels->ascent};
  const Rect box{pen.x + pixels->box.left, pen.y + pixels->box.top, pen.x + pixels->box.right,
                 pen.y + pixels->box.bottom};
  // CoverageAt does not check its argument; staying within the box keeps its lookups inside the
  // coverage array.
  const Rect shown = box.Intersect({0, 0, size.width, size.height});
  if (shown.IsEmpty()) return;
  XImage* image = XCreateImage(display_, DefaultVisual(display_, DefaultScreen(display_)),
                               static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(shown.Width()),
                               static_cast<unsigned>(shown.Height()), 32, 0);
  if (image == nullptr) return;
  std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * shown.Height());
  image->data = data.data();
  // Coverage 0 gives the face and 255 the text colour; adding 127 rounds to nearest. A face value
  // of 225 under black at coverage 100 gives (225 * 155 + 127) / 255 = 137.
  const auto blend = [](std::uint8_t under, std::uint8_t over, unsigned coverage) {
    return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
  };
  for (std::int32_t y = shown.top; y < shown.bottom; ++y) {
    for (std::int32_t x = shown.left; x < shown.right; ++x) {
      const unsigned coverage = pixels->CoverageAt({x - pen.x, y - pen.y});
      const Rgb color{blend(face.red, kText.red, coverage),
                      blend(face.green, kText.green, coverage),
                      blend(face.blue, kText.blue, coverage)};
      XPutPixel(image, x - shown.left, y - shown.top, format_.PixelOf(color));
    }
  }
  XPutImage(display_, window, gc_, image, 0, 0, shown.left, shown.top,
            static_cast<unsigned>(shown.Width()), static_cast<unsigned>(shown.Height()));
  // XDestroyImage also frees the data the image points to, which must not happen to memory the
  // vector owns.
  image->data = nullptr;  // the vector's
  XDestroyImage(image);
}

}  // namespace platform::x11
