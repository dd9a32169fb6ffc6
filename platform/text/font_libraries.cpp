#include "platform/text/font_libraries.h"

#include <dlfcn.h>

namespace platform::text {
namespace {

// The sonames of the libraries' current ABI, as Debian and every other distribution ship them.
constexpr char kFontconfig[] = "libfontconfig.so.1";
constexpr char kFreeType[] = "libfreetype.so.6";

template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

std::unique_ptr<FontLibraries> FontLibraries::Load() {
  std::unique_ptr<FontLibraries> libraries(new FontLibraries);
  libraries->fontconfig_ = dlopen(kFontconfig, RTLD_NOW | RTLD_LOCAL);
  libraries->freetype_ = dlopen(kFreeType, RTLD_NOW | RTLD_LOCAL);
  if (libraries->fontconfig_ == nullptr || libraries->freetype_ == nullptr ||
      !libraries->Resolve()) {
    return nullptr;
  }
  return libraries;
}

bool FontLibraries::Resolve() {
  void* fc = fontconfig_;
  void* ft = freetype_;
  return Find(fc, "FcInitLoadConfigAndFonts", InitLoadConfigAndFonts) &&
         Find(fc, "FcConfigDestroy", ConfigDestroy) && Find(fc, "FcFini", Fini) &&
         Find(fc, "FcPatternCreate", PatternCreate) &&
         Find(fc, "FcPatternDestroy", PatternDestroy) &&
         Find(fc, "FcPatternAddString", PatternAddString) &&
         Find(fc, "FcPatternAddDouble", PatternAddDouble) &&
         Find(fc, "FcPatternGetString", PatternGetString) &&
         Find(fc, "FcPatternGetInteger", PatternGetInteger) &&
         Find(fc, "FcPatternGetBool", PatternGetBool) &&
         Find(fc, "FcPatternGetCharSet", PatternGetCharSet) &&
         Find(fc, "FcConfigSubstitute", ConfigSubstitute) &&
         Find(fc, "FcDefaultSubstitute", DefaultSubstitute) && Find(fc, "FcFontSort", FontSort) &&
         Find(fc, "FcFontRenderPrepare", FontRenderPrepare) &&
         Find(fc, "FcFontSetDestroy", FontSetDestroy) &&
         Find(fc, "FcCharSetHasChar", CharSetHasChar) &&
         Find(ft, "FT_Init_FreeType", InitFreeType) && Find(ft, "FT_Done_FreeType", DoneFreeType) &&
         Find(ft, "FT_New_Face", NewFace) && Find(ft, "FT_Done_Face", DoneFace) &&
         Find(ft, "FT_Set_Pixel_Sizes", SetPixelSizes) &&
         Find(ft, "FT_Get_Char_Index", GetCharIndex) && Find(ft, "FT_Load_Glyph", LoadGlyph) &&
         Find(ft, "FT_Render_Glyph", RenderGlyph);
}

FontLibraries::~FontLibraries() {
  if (fontconfig_ != nullptr) dlclose(fontconfig_);
  if (freetype_ != nullptr) dlclose(freetype_);
}

}  // namespace platform::text
