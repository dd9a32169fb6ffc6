// Appending a Unicode code point to a string as UTF-8, for the stream reader's wide strings
// and the layout converter's #NN characters.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// `code_point` must be a scalar value (at most U+10FFFF, no surrogate); callers check that.
inline void AppendUtf8(std::string& text, std::uint32_t code_point) {
  const auto put = [&text](std::uint32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

}  // namespace platform
