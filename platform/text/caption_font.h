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

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/caption_pixels.h"

namespace platform::text {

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

}  // namespace platform::text
