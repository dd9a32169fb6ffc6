// fontconfig and FreeType, loaded only while a caption is being rendered.
//
// The program needs a font for one short caption, once. Linked in, the two libraries and what
// they pull along (expat, libpng, zlib, brotli) would be mapped and relocated at every
// start-up, and fontconfig's configuration and caches would stay in memory for the whole run.
// Loaded with dlopen instead, they cost nothing until the button is first shown, and closing
// them gives their memory back. Their declarations still come from their own headers: each
// function is called through a pointer of exactly its declared type.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "platform/posix/shared_library.h"

namespace platform::text {

class FontLibraries {
 public:
  // Loads both libraries, or neither: null if either or one of its functions is missing.
  static std::unique_ptr<FontLibraries> Load();

  // Closes the libraries. Everything obtained from them must be released before.
  ~FontLibraries();
  FontLibraries(const FontLibraries&) = delete;
  FontLibraries& operator=(const FontLibraries&) = delete;

  // fontconfig.
  decltype(&FcInitLoadConfigAndFonts) InitLoadConfigAndFonts = nullptr;
  decltype(&FcConfigDestroy) ConfigDestroy = nullptr;
  decltype(&FcFini) Fini = nullptr;
  decltype(&FcPatternCreate) PatternCreate = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
  decltype(&FcPatternAddString) PatternAddString = nullptr;
  decltype(&FcPatternAddDouble) PatternAddDouble = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcPatternGetInteger) PatternGetInteger = nullptr;
  decltype(&FcPatternGetBool) PatternGetBool = nullptr;
  decltype(&FcPatternGetCharSet) PatternGetCharSet = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontSort) FontSort = nullptr;
  decltype(&FcFontRenderPrepare) FontRenderPrepare = nullptr;
  decltype(&FcFontSetDestroy) FontSetDestroy = nullptr;
  decltype(&FcCharSetHasChar) CharSetHasChar = nullptr;

  // FreeType.
  decltype(&FT_Init_FreeType) InitFreeType = nullptr;
  decltype(&FT_Done_FreeType) DoneFreeType = nullptr;
  decltype(&FT_New_Face) NewFace = nullptr;
  decltype(&FT_Done_Face) DoneFace = nullptr;
  decltype(&FT_Set_Pixel_Sizes) SetPixelSizes = nullptr;
  decltype(&FT_Get_Char_Index) GetCharIndex = nullptr;
  decltype(&FT_Load_Glyph) LoadGlyph = nullptr;
  decltype(&FT_Render_Glyph) RenderGlyph = nullptr;

 private:
  FontLibraries();
  bool Resolve();

  posix::SharedLibrary fontconfig_;
  posix::SharedLibrary freetype_;
};

}  // namespace platform::text
