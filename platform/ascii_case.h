// ASCII case folding, for the names that ignore case: layout identifiers and resource names.
// Only A-Z and a-z fold; every other byte, UTF-8 sequences included, stands for itself.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

constexpr char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ToUpperAscii(x) == ToUpperAscii(y); });
}

inline std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return ToUpperAscii(c); });
  return upper;
}

}  // namespace platform
