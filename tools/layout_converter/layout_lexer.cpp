/*
 * Next skips whitespace, picks a reader by the first character, and that reader advances position_
 * past its token. No token spans a line break, so line_ changes only in SkipWhitespace and is
 * right for both tokens and errors. Peek gives '\0' at the end, which no reader accepts, so the
 * scanning loops stop there without their own bounds checks. The lexer only views the text, which
 * must outlive it.
 */
#include "tools/layout_converter/layout_lexer.h"

#include <charconv>

#include "platform/utf8.h"

namespace layout_converter {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentifierPart(char c) {
  return IsIdentifierStart(c) || IsDigit(c);
}

std::string Describe(char c) {
  if (c >= ' ' && c <= '~') return std::string("'") + c + "'";
  return "byte " + std::to_string(static_cast<unsigned char>(c));
}

}  // namespace

Token LayoutLexer::Next() {
  SkipWhitespace();
  if (AtEnd()) return {.kind = TokenKind::kEndOfText, .line = line_, .text = {}};
  const char c = Peek();
  if (IsIdentifierStart(c)) return ReadIdentifier();
  // A minus sign can only begin a number, so ReadInteger rejects one that has no digit directly
  // after it.
  if (IsDigit(c) || c == '-') return ReadInteger();
  if (c == '\'' || c == '#') return ReadString();
  ++position_;
  if (c == ':') return {.kind = TokenKind::kColon, .line = line_, .text = ":"};
  if (c == '=') return {.kind = TokenKind::kEquals, .line = line_, .text = "="};
  throw LayoutTextError(line_, "unexpected character " + Describe(c));
}

void LayoutLexer::SkipWhitespace() {
  for (; !AtEnd(); ++position_) {
    const char c = text_[position_];
    if (c == '\n') {
      ++line_;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return;
    }
  }
}

Token LayoutLexer::ReadIdentifier() {
  const std::size_t start = position_;
  while (IsIdentifierPart(Peek())) ++position_;
  return {.kind = TokenKind::kIdentifier,
          .line = line_,
          .text = std::string(text_.substr(start, position_ - start))};
}

Token LayoutLexer::ReadInteger() {
  const std::size_t start = position_;
  if (Peek() == '-') ++position_;
  if (!IsDigit(Peek())) throw LayoutTextError(line_, "expected digits after '-'");
  while (IsDigit(Peek())) ++position_;
  const std::string_view digits = text_.substr(start, position_ - start);
  // Without this check 12ab would split into the integer 12 and the identifier ab; instead it
  // fails with "malformed number 12a".
  if (IsIdentifierPart(Peek())) {
    throw LayoutTextError(line_, "malformed number " + std::string(digits) + Peek());
  }
  Token token{.kind = TokenKind::kInteger, .line = line_, .text = std::string(digits)};
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), token.integer);
  // from_chars reads the minus sign itself, so the lowest 64-bit value is accepted although its
  // positive counterpart would overflow.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    throw LayoutTextError(line_, "integer " + std::string(digits) + " is out of range");
  }
  return token;
}

Token LayoutLexer::ReadString() {
  Token token{.kind = TokenKind::kString, .line = line_, .text = {}};
  // Parts join only while they touch: 'a'#13'b' is one token of three characters, but a space
  // after #13 would end the token and leave 'b' for the next one.
  for (;;) {
    if (Peek() == '\'') {
      ReadQuotedPart(token.text);
    } else if (Peek() == '#') {
      ReadCharacterCode(token.text);
    } else {
      return token;
    }
  }
}

void LayoutLexer::ReadQuotedPart(std::string& text) {
  ++position_;  // the opening quote
  for (;;) {
    if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
      throw LayoutTextError(line_, "unterminated string");
    }
    const char c = text_[position_++];
    // In 'it''s' the quote after t is followed by another, so one quote is stored and both are
    // consumed; the quote after s has none behind it and closes the part.
    if (c != '\'') {
      text.push_back(c);
    } else if (Peek() == '\'') {
      text.push_back('\'');
      ++position_;
    } else {
      return;
    }
  }
}

// #NN is the character with the Unicode code NN, stored as UTF-8 like the rest of the text.
void LayoutLexer::ReadCharacterCode(std::string& text) {
  ++position_;  // the '#'
  const std::size_t start = position_;
  while (IsDigit(Peek())) ++position_;
  const std::string_view digits = text_.substr(start, position_ - start);
  if (digits.empty()) throw LayoutTextError(line_, "expected a character code after '#'");
  std::uint32_t code = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // On overflow from_chars leaves code at 0, which would pass the range tests, so error has to be
  // tested too. Surrogates, 0xD800 to 0xDFFF, are not characters and have no UTF-8 form.
  const bool valid = error == std::errc() && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  if (!valid) {
    throw LayoutTextError(line_, "#" + std::string(digits) + " is not a character code");
  }
  platform::AppendUtf8(text, code);
}

}  // namespace layout_converter
