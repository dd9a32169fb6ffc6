#include "platform/raster/button_painter.h"

#include <cstdint>

namespace platform {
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

// The default button's border, the widest; the focus rectangle lies this far inside the
// button's edge, just inside it.
constexpr std::int32_t kBorderWidth = 2;
constexpr std::int32_t kFocusInset = 3;

const Scheme& SchemeOf(ButtonLook look) {
  if (look.pressed) return kPressed;
  if (look.hot) return kHot;
  return kNormal;
}

void Fill(PixelView target, Rgb color) {
  const std::uint32_t pixel = PixelOf(color);
  for (std::int32_t y = 0; y < target.size.height; ++y) {
    for (std::int32_t x = 0; x < target.size.width; ++x) target.At({x, y}) = pixel;
  }
}

// Calls `visit` with each pixel of the one-pixel outline of the rectangle `inset` pixels in
// from the target's edges, each once.
template <class Visit>
void ForRing(Size size, std::int32_t inset, Visit visit) {
  const std::int32_t left = inset;
  const std::int32_t top = inset;
  const std::int32_t right = size.width - 1 - inset;
  const std::int32_t bottom = size.height - 1 - inset;
  if (right < left || bottom < top) return;
  for (std::int32_t x = left; x <= right; ++x) {
    visit(Point{x, top});
    if (bottom != top) visit(Point{x, bottom});
  }
  for (std::int32_t y = top + 1; y < bottom; ++y) {
    visit(Point{left, y});
    if (right != left) visit(Point{right, y});
  }
}

void FillRing(PixelView target, std::int32_t inset, Rgb color) {
  const std::uint32_t pixel = PixelOf(color);
  ForRing(target.size, inset, [&](Point p) { target.At(p) = pixel; });
}

// Every other pixel of a rectangle inside the border, each the inverse of the pixel under it,
// as Windows draws its focus rectangle (DrawFocusRect): visible on any face, over the caption
// too.
void DrawFocusRectangle(PixelView target) {
  if (target.size.width - 1 - kFocusInset <= kFocusInset ||
      target.size.height - 1 - kFocusInset <= kFocusInset) {
    return;
  }
  ForRing(target.size, kFocusInset, [&](Point p) {
    if ((p.x + p.y) % 2 == 0) target.At(p) ^= 0x00FFFFFF;
  });
}

std::uint8_t Blend(std::uint8_t under, std::uint8_t over, unsigned coverage) {
  return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
}

// The caption's pixels, the text colour blended into what is under them by their coverage,
// centred on the button and clipped to the inside of its border, as Windows clips a button's
// text. The border is the widest any look has, the default button's two pixels, so that the
// caption is the same in every look.
void DrawCaption(PixelView target, const text::CaptionPixels& caption) {
  if (caption.box.IsEmpty()) return;
  const Size size = target.size;
  const Point pen{(size.width - caption.advance) / 2,
                  (size.height - (caption.ascent + caption.descent)) / 2 + caption.ascent};
  const Rect box{pen.x + caption.box.left, pen.y + caption.box.top, pen.x + caption.box.right,
                 pen.y + caption.box.bottom};
  const Rect shown = box.Intersect(
      {kBorderWidth, kBorderWidth, size.width - kBorderWidth, size.height - kBorderWidth});
  for (std::int32_t y = shown.top; y < shown.bottom; ++y) {
    for (std::int32_t x = shown.left; x < shown.right; ++x) {
      const unsigned coverage = caption.CoverageAt({x - pen.x, y - pen.y});
      std::uint32_t& pixel = target.At({x, y});
      const Rgb under = RgbOf(pixel);
      pixel =
          PixelOf({Blend(under.red, kText.red, coverage), Blend(under.green, kText.green, coverage),
                   Blend(under.blue, kText.blue, coverage)});
    }
  }
}

}  // namespace

void PaintButton(PixelView target, const text::CaptionPixels* caption, ButtonLook look) {
  const Scheme& scheme = SchemeOf(look);
  Fill(target, scheme.face);
  // The default button's border is two pixels of the accent colour, unless it is pressed.
  const bool default_border = look.focused && !look.pressed;
  FillRing(target, 0, default_border ? kAccent : scheme.border);
  if (default_border) FillRing(target, 1, kAccent);
  if (caption != nullptr) DrawCaption(target, *caption);
  if (look.focused && look.window_active) DrawFocusRectangle(target);
}

}  // namespace platform
