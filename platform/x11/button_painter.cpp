#include "platform/x11/button_painter.h"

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

const Scheme& SchemeOf(ButtonLook look) {
  if (look.pressed) return kPressed;
  if (look.hot) return kHot;
  return kNormal;
}

unsigned short Extent(std::int32_t length) {
  return static_cast<unsigned short>(std::max(length, 0));
}

}  // namespace

ButtonPainter::ButtonPainter(Display* display, const PixelFormat& format)
    : display_(display),
      format_(format),
      visual_(DefaultVisual(display, DefaultScreen(display))),
      colormap_(DefaultColormap(display, DefaultScreen(display))),
      gc_(XCreateGC(display, DefaultRootWindow(display), 0, nullptr)),
      font_(display) {
  constexpr auto kScale = [](std::uint8_t value) {
    return static_cast<unsigned short>(value * 257);
  };
  const XRenderColor text{.red = kScale(kText.red),
                          .green = kScale(kText.green),
                          .blue = kScale(kText.blue),
                          .alpha = 0xFFFF};
  XftColorAllocValue(display_, visual_, colormap_, &text, &text_color_);
}

ButtonPainter::~ButtonPainter() {
  XftColorFree(display_, visual_, colormap_, &text_color_);
  XFreeGC(display_, gc_);
}

void ButtonPainter::Paint(Window window, Size size, const std::string& caption, ButtonLook look) {
  const Scheme& scheme = SchemeOf(look);
  XSetForeground(display_, gc_, format_.PixelOf(scheme.face));
  XFillRectangle(display_, window, gc_, 0, 0, Extent(size.width), Extent(size.height));
  FillRing(window, size, 0, format_.PixelOf(scheme.border));
  if (look.focused && !look.pressed) FillRing(window, size, 1, format_.PixelOf(kAccent));
  DrawCaption(window, size, caption);
  if (look.focused && look.window_active) DrawFocusRectangle(window, size);
}

// The one-pixel outline of the rectangle `inset` pixels in from the window's edges.
void ButtonPainter::FillRing(Window window, Size size, std::int32_t inset, unsigned long pixel) {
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

void ButtonPainter::DrawCaption(Window window, Size size, const std::string& caption) {
  XftFont* font = font_.Get();
  if (font == nullptr || caption.empty()) return;
  const auto* text = reinterpret_cast<const FcChar8*>(caption.data());
  const auto length = static_cast<int>(caption.size());
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, font, text, length, &extents);
  const std::int32_t x = (size.width - extents.xOff) / 2;
  const std::int32_t baseline = (size.height - (font->ascent + font->descent)) / 2 + font->ascent;
  // A drawing of its own per paint: nothing to release when the window goes.
  XftDraw* draw = XftDrawCreate(display_, window, visual_, colormap_);
  if (draw == nullptr) return;
  XftDrawStringUtf8(draw, &text_color_, font, x, baseline, text, length);
  XftDrawDestroy(draw);
}

}  // namespace platform::x11
