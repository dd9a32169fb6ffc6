// The button's caption rendered into pixels: from a real font, with a fallback font for the
// characters the first one lacks, and with the font libraries gone again afterwards.
#include "platform/text/caption_font.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace platform::text {
namespace {

int Ink(const CaptionPixels& pixels) {
  return static_cast<int>(
      std::count_if(pixels.coverage.begin(), pixels.coverage.end(), [](auto c) { return c > 0; }));
}

TEST(CaptionFont, RendersTheCaptionInAFontOfTwelvePixels) {
  const std::optional<CaptionPixels> pixels = RenderCaption("Fractal");
  ASSERT_TRUE(pixels.has_value()) << "no font";
  EXPECT_GT(Ink(*pixels), 40);
  EXPECT_EQ(pixels->coverage.size(),
            static_cast<std::size_t>(pixels->box.Width()) * pixels->box.Height());
  // Seven letters of a 12-pixel sans-serif font, on the baseline, capitals and 'l' above it.
  EXPECT_GE(pixels->advance, 30);
  EXPECT_LE(pixels->advance, 60);
  EXPECT_GE(pixels->ascent + pixels->descent, 11);
  EXPECT_LE(pixels->ascent + pixels->descent, 17);
  EXPECT_GE(pixels->box.left, -1);
  EXPECT_LE(pixels->box.right, pixels->advance + 1);
  EXPECT_LE(pixels->box.top, -7);
  EXPECT_GE(pixels->box.top, -pixels->ascent);
  EXPECT_LE(pixels->box.bottom, pixels->descent);
}

// No font has U+10FFFD (a private-use character), so the first font draws its sign for a
// missing character there. A Chinese character is drawn by a font that has it (the test
// machine's sans-serif font has none: Droid Sans Fallback covers it), and so is a Cyrillic
// and an Arabic letter, unlike the sign.
TEST(CaptionFont, DrawsEachCharacterInAFontThatHasIt) {
  const std::optional<CaptionPixels> missing = RenderCaption("\U0010FFFD");
  ASSERT_TRUE(missing.has_value());
  for (const char* text : {"\u5206", "\u0416", "\u0628"}) {
    const std::optional<CaptionPixels> pixels = RenderCaption(text);
    ASSERT_TRUE(pixels.has_value()) << text;
    EXPECT_GT(Ink(*pixels), 5) << text;
    EXPECT_FALSE(pixels->box == missing->box && pixels->coverage == missing->coverage) << text;
  }
}

TEST(CaptionFont, ReadsABrokenByteAsTheReplacementCharacter) {
  const std::optional<CaptionPixels> broken = RenderCaption(
      "a\xFF"
      "b");
  const std::optional<CaptionPixels> replaced = RenderCaption(
      "a\uFFFD"
      "b");
  ASSERT_TRUE(broken.has_value() && replaced.has_value());
  EXPECT_EQ(broken->box, replaced->box);
  EXPECT_EQ(broken->coverage, replaced->coverage);
}

TEST(CaptionFont, LetsGoOfTheFontLibrariesOnceRendered) {
  ASSERT_TRUE(RenderCaption("Fractal").has_value());
  EXPECT_EQ(dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(dlopen("libfreetype.so.6", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(CaptionFont, KeepsEachCaptionRenderedOnce) {
  CaptionFont font;
  const CaptionPixels* first = font.Get("Fractal");
  ASSERT_NE(first, nullptr);
  const CaptionPixels* other = font.Get("Other");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(font.Get("Fractal"), first);
  EXPECT_NE(other->coverage, first->coverage);
}

}  // namespace
}  // namespace platform::text
