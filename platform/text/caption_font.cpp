/*
 * Turns a caption into one coverage bitmap: fontconfig sorts the fonts, FreeType rasterizes each
 * character from the first font that has it, and the glyphs are merged into one box relative to
 * the pen's start on the baseline. RenderCaption loads the libraries, runs a single Rendering and
 * then shuts fontconfig down, in that order. CaptionFont remembers each result by its text,
 * failures included, so a caption is not rendered again.
 */
#include "platform/text/caption_font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/text/font_libraries.h"
#include "platform/utf8.h"

namespace platform::text {
namespace {

struct Glyph {
  Rect box;  // relative to the pen's start on the baseline
  std::vector<std::uint8_t> coverage;
};

// One rendering: fontconfig's configuration, its sorted list of fonts for the caption font,
// FreeType and the faces opened so far, all released when it goes.
class Rendering {
 public:
  explicit Rendering(const FontLibraries& fl) : fl_(fl) {}
  ~Rendering() {
    // Faces go before the FreeType library, which would otherwise free them itself and leave these
    // pointers dangling. The null checks let a Begin that stopped half way be cleaned up here.
    for (const auto& [index, face] : faces_) {
      if (face.face != nullptr) fl_.DoneFace(face.face);
    }
    if (freetype_ != nullptr) fl_.DoneFreeType(freetype_);
    if (fonts_ != nullptr) fl_.FontSetDestroy(fonts_);
    if (pattern_ != nullptr) fl_.PatternDestroy(pattern_);
    if (config_ != nullptr) fl_.ConfigDestroy(config_);
  }
  Rendering(const Rendering&) = delete;
  Rendering& operator=(const Rendering&) = delete;

  std::optional<CaptionPixels> Render(const std::u32string& text) {
    if (!Begin()) return std::nullopt;
    const Face* primary = FaceOf(0);
    if (primary == nullptr) return std::nullopt;
    CaptionPixels caption;
    const FT_Size_Metrics& metrics = primary->face->size->metrics;
    // FreeType gives these in 1/64 pixel, with the descender negative below the baseline: -200 >>
    // 6 is -4, so the descent is 4.
    caption.ascent = static_cast<std::int32_t>(metrics.ascender >> 6);
    caption.descent = static_cast<std::int32_t>(-(metrics.descender >> 6));
    std::vector<Glyph> glyphs;
    for (const char32_t code : text) {
      const Face* face = FaceOf(FontFor(code));
      if (face == nullptr) face = primary;
      std::optional<Glyph> glyph = Draw(*face, code, caption.advance);
      // A space has no pixels but has already moved the pen in Draw; dropping it here keeps its
      // empty box out of the union.
      if (glyph && !glyph->box.IsEmpty()) glyphs.push_back(std::move(*glyph));
    }
    Compose(glyphs, caption);
    return caption;
  }

 private:
  struct Face {
    FT_Face face = nullptr;
    FT_Int32 load_flags = FT_LOAD_DEFAULT;
    FT_Render_Mode render_mode = FT_RENDER_MODE_NORMAL;
  };

  bool Begin() {
    config_ = fl_.InitLoadConfigAndFonts();
    pattern_ = fl_.PatternCreate();
    if (config_ == nullptr || pattern_ == nullptr) return false;
    fl_.PatternAddString(pattern_, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    fl_.PatternAddDouble(pattern_, FC_PIXEL_SIZE, kCaptionPixelSize);
    // Both substitutions have to complete the pattern before FontSort reads it.
    fl_.ConfigSubstitute(config_, pattern_, FcMatchPattern);
    fl_.DefaultSubstitute(pattern_);
    FcResult result = FcResultNoMatch;
    // FcTrue trims fonts that add no characters to those before them, which shortens the search in
    // FontFor.
    fonts_ = fl_.FontSort(config_, pattern_, FcTrue, nullptr, &result);
    // Render opens font 0 and FontFor falls back to it, so an empty list counts as failure.
    return fonts_ != nullptr && fonts_->nfont > 0 && fl_.InitFreeType(&freetype_) == 0;
  }

  // The first font of the list that has `code`; the first of all if none has it, which then
  // draws its sign for a missing character.
  int FontFor(char32_t code) const {
    for (int i = 0; i < fonts_->nfont; ++i) {
      FcCharSet* characters = nullptr;
      if (fl_.PatternGetCharSet(fonts_->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch &&
          fl_.CharSetHasChar(characters, code)) {
        return i;
      }
    }
    return 0;
  }

  // Opens font `index` of the list with the settings fontconfig gives it (antialiasing and
  // hinting); null if FreeType cannot open it at the caption's size.
  const Face* FaceOf(int index) {
    // The entry is made before the font is opened, so a failure is remembered as a null face and
    // not retried. A std::map never moves its entries, so Render's primary pointer survives later
    // insertions.
    auto [place, added] = faces_.try_emplace(index);
    if (!added) return place->second.face != nullptr ? &place->second : nullptr;
    FcPattern* font = fl_.FontRenderPrepare(config_, pattern_, fonts_->fonts[index]);
    if (font == nullptr) return nullptr;
    FcChar8* file = nullptr;
    int face_index = 0;
    FcBool antialias = FcTrue;
    FcBool hinting = FcTrue;
    FcBool autohint = FcFalse;
    int hint_style = FC_HINT_SLIGHT;
    const bool has_file = fl_.PatternGetString(font, FC_FILE, 0, &file) == FcResultMatch;
    fl_.PatternGetInteger(font, FC_INDEX, 0, &face_index);
    fl_.PatternGetBool(font, FC_ANTIALIAS, 0, &antialias);
    fl_.PatternGetBool(font, FC_HINTING, 0, &hinting);
    fl_.PatternGetBool(font, FC_AUTOHINT, 0, &autohint);
    fl_.PatternGetInteger(font, FC_HINT_STYLE, 0, &hint_style);
    Face& face = place->second;
    if (has_file &&
        fl_.NewFace(freetype_, reinterpret_cast<const char*>(file), face_index, &face.face) != 0) {
      face.face = nullptr;
    }
    // Not earlier: `file` points into this pattern, and NewFace has to read it first.
    fl_.PatternDestroy(font);
    const auto pixels = static_cast<FT_UInt>(std::lround(kCaptionPixelSize));
    if (face.face != nullptr && fl_.SetPixelSizes(face.face, 0, pixels) != 0) {
      fl_.DoneFace(face.face);
      face.face = nullptr;
    }
    if (face.face == nullptr) return nullptr;
    // Mono loading and mono rendering go together. Medium and full hinting keep FT_LOAD_DEFAULT.
    if (!antialias) {
      face.load_flags = FT_LOAD_TARGET_MONO;
      face.render_mode = FT_RENDER_MODE_MONO;
    } else if (!hinting || hint_style == FC_HINT_NONE) {
      face.load_flags = FT_LOAD_NO_HINTING;
    } else if (hint_style == FC_HINT_SLIGHT) {
      face.load_flags = FT_LOAD_TARGET_LIGHT;
    }
    if (autohint) face.load_flags |= FT_LOAD_FORCE_AUTOHINT;
    return &face;
  }

  // The glyph of `code` at the pen, which it moves on.
  std::optional<Glyph> Draw(const Face& face, char32_t code, std::int32_t& pen) const {
    const FT_UInt index = fl_.GetCharIndex(face.face, code);
    if (fl_.LoadGlyph(face.face, index, face.load_flags) != 0) return std::nullopt;
    FT_GlyphSlot slot = face.face->glyph;
    // An embedded bitmap is already in pixels; only other formats need rendering. A failure
    // returns before the pen moves.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && fl_.RenderGlyph(slot, face.render_mode) != 0) {
      return std::nullopt;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const auto width = static_cast<std::int32_t>(bitmap.width);
    const auto rows = static_cast<std::int32_t>(bitmap.rows);
    // bitmap_top counts upwards from the baseline while y grows downwards: a top of 9 puts the
    // first row at y = -9.
    Glyph glyph{.box = Rect::FromBounds(pen + slot->bitmap_left, -slot->bitmap_top, width, rows),
                .coverage = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * rows)};
    // Rounds the advance from 1/64 pixel to the nearest whole one: 416 (6.5 pixels) gives 7, 415
    // gives 6.
    pen += static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    for (std::int32_t y = 0; y < rows; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (std::int32_t x = 0; x < width; ++x) {
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        // Mono rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is bit 5 of byte
        // 1, widened to 0 or 255.
        const std::uint8_t value = mono ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x];
        glyph.coverage[static_cast<std::size_t>(y) * width + x] = value;
      }
    }
    return glyph;
  }

  // Lays the glyphs over each other as a compositor draws one over the other.
  static void Compose(const std::vector<Glyph>& glyphs, CaptionPixels& caption) {
    // Without visible glyphs the box and coverage stay as they were; the ascent, descent and
    // advance are already set.
    if (glyphs.empty()) return;
    Rect box = glyphs.front().box;
    for (const Glyph& glyph : glyphs) box = box.Union(glyph.box);
    caption.box = box;
    caption.coverage.assign(static_cast<std::size_t>(box.Width()) * box.Height(), 0);
    for (const Glyph& glyph : glyphs) {
      for (std::int32_t y = glyph.box.top; y < glyph.box.bottom; ++y) {
        for (std::int32_t x = glyph.box.left; x < glyph.box.right; ++x) {
          const unsigned over =
              glyph.coverage[static_cast<std::size_t>(y - glyph.box.top) * glyph.box.Width() +
                             (x - glyph.box.left)];
          std::uint8_t& under =
              caption
                  .coverage[static_cast<std::size_t>(y - box.top) * box.Width() + (x - box.left)];
          // Where glyphs overlap, coverage adds up less the rounded product: 128 over 128 gives
          // 256 - 64 = 192, and 255 over anything stays 255, so the sum fits a byte.
          under = static_cast<std::uint8_t>(over + under - (over * under + 127) / 255);
        }
      }
    }
  }

  // Must outlive the Rendering, whose destructor still calls through it.
  const FontLibraries& fl_;
  FcConfig* config_ = nullptr;
  FcPattern* pattern_ = nullptr;
  FcFontSet* fonts_ = nullptr;
  FT_Library freetype_ = nullptr;
  std::map<int, Face> faces_;
};

}  // namespace

std::optional<CaptionPixels> RenderCaption(std::string_view caption) {
  const std::unique_ptr<FontLibraries> libraries = FontLibraries::Load();
  if (libraries == nullptr) return std::nullopt;
  // The temporary Rendering is destroyed at the end of this statement, thus before Fini and before
  // the libraries go.
  std::optional<CaptionPixels> pixels = Rendering(*libraries).Render(DecodeUtf8(caption));
  // With everything of the rendering released, fontconfig can let go of its caches too.
  libraries->Fini();
  return pixels;
}

const CaptionPixels* CaptionFont::Get(const std::string& caption) {
  auto found = std::find_if(rendered_.begin(), rendered_.end(),
                            [&caption](const auto& entry) { return entry.first == caption; });
  if (found == rendered_.end()) {
    rendered_.emplace_back(caption, RenderCaption(caption));
    // Appending to a deque invalidates iterators but not references, so pointers returned by
    // earlier calls stay good while `found` is taken anew.
    found = std::prev(rendered_.end());
  }
  return found->second ? &*found->second : nullptr;
}

}  // namespace platform::text
