// Splits the text form of a layout into tokens, each with the line it stands on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace layout_converter {

// A fault in the text form; Line() is 1-based.
class LayoutTextError : public std::runtime_error {
 public:
  LayoutTextError(int line, const std::string& message)
      : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

enum class TokenKind { kIdentifier, kInteger, kString, kColon, kEquals, kEndOfText };

struct Token {
  TokenKind kind = TokenKind::kEndOfText;
  int line = 1;
  std::string text;  // an identifier as written; a string's characters, UTF-8
  std::int64_t integer = 0;
};

class LayoutLexer {
 public:
  explicit LayoutLexer(std::string_view text) : text_(text) {}

  Token Next();

 private:
  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
  void SkipWhitespace();
  Token ReadIdentifier();
  Token ReadInteger();
  // Quoted parts ('it''s') and character codes (#13) joined without spaces.
  Token ReadString();
  void ReadQuotedPart(std::string& text);
  void ReadCharacterCode(std::string& text);

  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
};

}  // namespace layout_converter
