#include "platform/x11/button_painter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform::x11 {
namespace {

// The colours of the classic Windows three-dimensional look.
constexpr Rgb kHighlight{255, 255, 255};
constexpr Rgb kLight{227, 227, 227};
constexpr Rgb kShadow{160, 160, 160};
constexpr Rgb kDarkShadow{105, 105, 105};
constexpr Rgb kText{0, 0, 0};

constexpr std::int32_t kFocusInset = 4;
constexpr double kFontPoints = 9.0;

}  // namespace

ButtonPainter::ButtonPainter(Display* display, const PixelFormat& format, Rgb face)
    : display_(display),
      visual_(DefaultVisual(display, DefaultScreen(display))),
      colormap_(DefaultColormap(display, DefaultScreen(display))),
      face_(format.PixelOf(face)),
      highlight_(format.PixelOf(kHighlight)),
      light_(format.PixelOf(kLight)),
      shadow_(format.PixelOf(kShadow)),
      dark_shadow_(format.PixelOf(kDarkShadow)),
      text_(format.PixelOf(kText)),
      gc_(XCreateGC(display, DefaultRootWindow(display), 0, nullptr)) {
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
  if (font_ != nullptr) XftFontClose(display_, font_);
  XftColorFree(display_, visual_, colormap_, &text_color_);
  XFreeGC(display_, gc_);
}

void ButtonPainter::Paint(Window window, Size size, const std::string& caption, ButtonLook look) {
  XSetForeground(display_, gc_, face_);
  XFillRectangle(display_, window, gc_, 0, 0, static_cast<unsigned>(size.width),
                 static_cast<unsigned>(size.height));
  if (look.pressed) {
    FillEdges(window, size, 0, {.top_left = dark_shadow_, .bottom_right = highlight_});
    FillEdges(window, size, 1, {.top_left = shadow_, .bottom_right = light_});
  } else {
    FillEdges(window, size, 0, {.top_left = highlight_, .bottom_right = dark_shadow_});
    FillEdges(window, size, 1, {.top_left = light_, .bottom_right = shadow_});
  }
  DrawCaption(window, size, caption, look.pressed ? Point{1, 1} : Point{0, 0});
  if (look.focused) DrawFocusRectangle(window, size);
}

// One ring of the bevel, `inset` pixels in from the window's edge: its top and left edges in
// one colour, its bottom and right edges (which own the corners they share) in the other.
void ButtonPainter::FillEdges(Window window, Size size, std::int32_t inset, Bevel bevel) {
  const auto x = static_cast<short>(inset);
  const auto right = static_cast<short>(size.width - 1 - inset);
  const auto bottom = static_cast<short>(size.height - 1 - inset);
  const auto across = static_cast<unsigned short>(std::max(size.width - 2 * inset, 0));
  const auto down = static_cast<unsigned short>(std::max(size.height - 2 * inset, 0));
  if (across == 0 || down == 0) return;
  std::array<XRectangle, 2> top_left{XRectangle{x, x, static_cast<unsigned short>(across - 1), 1},
                                     XRectangle{x, x, 1, static_cast<unsigned short>(down - 1)}};
  std::array<XRectangle, 2> bottom_right{XRectangle{x, bottom, across, 1},
                                         XRectangle{right, x, 1, down}};
  XSetForeground(display_, gc_, bevel.top_left);
  XFillRectangles(display_, window, gc_, top_left.data(), top_left.size());
  XSetForeground(display_, gc_, bevel.bottom_right);
  XFillRectangles(display_, window, gc_, bottom_right.data(), bottom_right.size());
}

// Every other pixel of a rectangle inside the bevel, like the Windows focus rectangle.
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
  XSetForeground(display_, gc_, text_);
  XDrawPoints(display_, window, gc_, points.data(), static_cast<int>(points.size()),
              CoordModeOrigin);
}

void ButtonPainter::DrawCaption(Window window, Size size, const std::string& caption,
                                Point offset) {
  XftFont* font = Font();
  if (font == nullptr || caption.empty()) return;
  const auto* text = reinterpret_cast<const FcChar8*>(caption.data());
  const auto length = static_cast<int>(caption.size());
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, font, text, length, &extents);
  const std::int32_t x = (size.width - extents.xOff) / 2 + offset.x;
  const std::int32_t baseline =
      (size.height - (font->ascent + font->descent)) / 2 + font->ascent + offset.y;
  // A drawing of its own per paint: nothing to release when the window goes.
  XftDraw* draw = XftDrawCreate(display_, window, visual_, colormap_);
  if (draw == nullptr) return;
  XftDrawStringUtf8(draw, &text_color_, font, x, baseline, text, length);
  XftDrawDestroy(draw);
}

// Without any font installed the button is drawn without its caption.
XftFont* ButtonPainter::Font() {
  if (!font_opened_) {
    font_opened_ = true;
    font_ = XftFontOpen(display_, DefaultScreen(display_), XFT_FAMILY, XftTypeString, "sans-serif",
                        XFT_SIZE, XftTypeDouble, kFontPoints, nullptr);
  }
  return font_;
}

}  // namespace platform::x11
