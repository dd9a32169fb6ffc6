/*
 * Opens fontconfig and FreeType at run time and fills one table of function pointers from them.
 * Load builds the object, checks that both libraries opened, then has Resolve look up the
 * functions. A caller gets either a complete table or null, so the pointers need no checks of
 * their own.
 */
#include "platform/text/font_libraries.h"

namespace platform::text {

// The sonames of the libraries' current ABI, as Debian and every other distribution ship them.
FontLibraries::FontLibraries() : fontconfig_("libfontconfig.so.1"), freetype_("libfreetype.so.6") {}

std::unique_ptr<FontLibraries> FontLibraries::Load() {
  std::unique_ptr<FontLibraries> libraries(new FontLibraries);
  // The order matters: Resolve runs only once both libraries are open. On failure the unique_ptr
  // destroys the half-filled object.
  if (!libraries->fontconfig_.IsOpen() || !libraries->freetype_.IsOpen() || !libraries->Resolve()) {
    return nullptr;
  }
  return libraries;
}

bool FontLibraries::Resolve() {
  const posix::SharedLibrary& fc = fontconfig_;
  const posix::SharedLibrary& ft = freetype_;
  // The chain stops at the first name not found, leaving the later pointers null. A new function
  // needs its pointer in the class and a Find here.
  return fc.Find("FcInitLoadConfigAndFonts", InitLoadConfigAndFonts) &&
         fc.Find("FcConfigDestroy", ConfigDestroy) && fc.Find("FcFini", Fini) &&
         fc.Find("FcPatternCreate", PatternCreate) && fc.Find("FcPatternDestroy", PatternDestroy) &&
         fc.Find("FcPatternAddString", PatternAddString) &&
         fc.Find("FcPatternAddDouble", PatternAddDouble) &&
         fc.Find("FcPatternGetString", PatternGetString) &&
         fc.Find("FcPatternGetInteger", PatternGetInteger) &&
         fc.Find("FcPatternGetBool", PatternGetBool) &&
         fc.Find("FcPatternGetCharSet", PatternGetCharSet) &&
         fc.Find("FcConfigSubstitute", ConfigSubstitute) &&
         fc.Find("FcDefaultSubstitute", DefaultSubstitute) && fc.Find("FcFontSort", FontSort) &&
         fc.Find("FcFontRenderPrepare", FontRenderPrepare) &&
         fc.Find("FcFontSetDestroy", FontSetDestroy) &&
         fc.Find("FcCharSetHasChar", CharSetHasChar) && ft.Find("FT_Init_FreeType", InitFreeType) &&
         ft.Find("FT_Done_FreeType", DoneFreeType) && ft.Find("FT_New_Face", NewFace) &&
         ft.Find("FT_Done_Face", DoneFace) && ft.Find("FT_Set_Pixel_Sizes", SetPixelSizes) &&
         ft.Find("FT_Get_Char_Index", GetCharIndex) && ft.Find("FT_Load_Glyph", LoadGlyph) &&
         ft.Find("FT_Render_Glyph", RenderGlyph);
}

FontLibraries::~FontLibraries() = default;

}  // namespace platform::text
