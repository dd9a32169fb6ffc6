// The captions of buttons, rendered once into pixels.
//
// The font is the desktop's sans-serif user-interface font as fontconfig picks it, at a fixed
// size in pixels, as the layout and the figure are in pixels too (scaled by Xft.dpi, the
// caption would outgrow the button on a high-DPI desktop while the button keeps its size in
// pixels). Each character comes from the first font of fontconfig's list for that request
// that has it, so any script the installed fonts cover renders; FreeType draws the glyphs.
//
// A caption is rendered when it is first painted, not at start-up, and kept as the coverage
// of its glyphs: 0 to 255 per pixel, what a painter blends the text colour in with. The
// libraries (font_libraries.h), fontconfig's configuration and the font files are opened for
// the rendering and released right after it, so that all the program keeps of its font is
// the few hundred bytes of its caption.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace platform::x11 {

struct CaptionPixels {
  // The pixels' rectangle, relative to the pen's start on the baseline (y grows downwards).
  Rect box;
  std::vector<std::uint8_t> coverage;  // box.Width() per row, rows top to bottom
  std::int32_t advance = 0;            // how far the pen moves along the baseline
  std::int32_t ascent = 0;             // of the first font, above and below the baseline
  std::int32_t descent = 0;

  std::uint8_t CoverageAt(Point p) const {
    return coverage[static_cast<std::size_t>(p.y - box.top) * box.Width() + (p.x - box.left)];
  }
};

// 12 pixels, what 9 points are at the 96 DPI that Windows lays dialogs out for.
inline constexpr double kCaptionPixelSize = 12.0;

// Renders `caption` (UTF-8; a byte that is not valid UTF-8 counts as U+FFFD). Nullopt when
// the font libraries or any font at all are missing: the caption is then left out.
std::optional<CaptionPixels> RenderCaption(std::string_view caption);

// The captions painted so far, each rendered on its first paint.
class CaptionFont {
 public:
  // Null if the caption cannot be rendered. What it points to stays as long as the font.
  const CaptionPixels* Get(const std::string& caption);

 private:
  std::deque<std::pair<std::string, std::optional<CaptionPixels>>> rendered_;
};

}  // namespace platform::x11
