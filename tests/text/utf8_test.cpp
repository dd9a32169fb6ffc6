// UTF-8 read into code points, every malformed byte one U+FFFD, and the code points written back
// as the same bytes.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// A sequence that fails is replaced byte by byte, not as a whole: E5 88 at the end of the text
// gives two U+FFFD, and the surrogate ED A0 80 gives three.
TEST(Utf8, DecodesEachLengthAndReplacesEachByteThatStartsNoSequence) {
  const struct {
    const char* what;
    // Strings with a length, not plain literals: the case of the least code points begins with a
    // NUL, so its 1+2+3+4 = 10 bytes and 4 code points are counted out.
    std::string text;
    std::u32string code_points;
  } cases[] = {
      {"ASCII", "Fractal", U"Fractal"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE5\x88\x86", U"\u5206"},
      {"four bytes", "\xF4\x8F\xBF\xBD", U"\U0010FFFD"},
      {"the least of each length", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10),
       std::u32string(U"\0\u0080\u0800\U00010000", 4)},
      {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
      {"a byte that never starts one", "\xFF\xFE", U"\uFFFD\uFFFD"},
      {"cut short at the end", "a\xE5\x88", U"a\uFFFD\uFFFD"},
      {"cut short by a new character", "\xE5\x88z", U"\uFFFD\uFFFDz"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong in three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.text), c.code_points) << c.what;
  }
}

TEST(Utf8, WritesBackWhatItReads) {
  // Both sides of each change of length (U+007F and U+0080, for one) and of the surrogates, which
  // are left out because they decode to U+FFFD.
  for (const char32_t code_point :
       {U'\0', U'A', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFD',
        U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string text;
    AppendUtf8(text, code_point);
    EXPECT_EQ(DecodeUtf8(text), std::u32string(1, code_point))
        << "U+" << std::hex << static_cast<unsigned>(code_point);
  }
}

}  // namespace
}  // namespace platform
