/*
 * A recursive-descent parser that pulls tokens from the lexer one at a time and never puts one
 * back. ParseRoot and ParseObject therefore read a token, decide by it, and pass on what the
 * callee needs: the line of the keyword 'object', or the name token of a property. Any fault
 * throws LayoutTextError with a line, so a caller gets a whole tree or nothing.
 */
#include "tools/layout_converter/layout_parser.h"

#include <utility>

#include "platform/ascii_case.h"
#include "platform/component_stream/stream_format.h"

namespace layout_converter {
namespace {

// The stream's limits on names (stream_format.h), checked here to report the line.
using platform::kMaxClassNameLength;
// Names are written as short strings, with the length in a single byte, hence the shared limit.
constexpr std::size_t kMaxNameLength = platform::kMaxShortStringLength;

// Keywords reach the parser as ordinary identifiers; testing the kind as well keeps a quoted 'end'
// from closing an object.
bool IsKeyword(const Token& token, std::string_view keyword) {
  return token.kind == TokenKind::kIdentifier &&
         platform::EqualIgnoringAsciiCase(token.text, keyword);
}

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::kIdentifier:
    case TokenKind::kInteger:
      return "'" + token.text + "'";
    case TokenKind::kString:
      return "a string";
    case TokenKind::kColon:
      return "':'";
    case TokenKind::kEquals:
      return "'='";
    case TokenKind::kEndOfText:
      return "the end of the text";
  }
  return "a token";
}

class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : lexer_(text) {}

  Object ParseRoot() {
    const Token first = lexer_.Next();
    if (!IsKeyword(first, "object")) Fail(first, "expected 'object'");
    Object root = ParseObject(first.line, 1);
    const Token after = lexer_.Next();
    if (after.kind != TokenKind::kEndOfText) Fail(after, "expected the end of the text");
    return root;
  }

 private:
  // Being noreturn, it lets the default case of ParseValue end without returning a value.
  [[noreturn]] static void Fail(const Token& token, const std::string& expected) {
    throw LayoutTextError(token.line, expected + ", found " + Describe(token));
  }

  std::string ExpectName(std::string_view what, std::size_t max_length) {
    const Token token = lexer_.Next();
    if (token.kind != TokenKind::kIdentifier) Fail(token, "expected " + std::string(what));
    if (token.text.size() > max_length) {
      throw LayoutTextError(token.line, std::string(what) + " longer than " +
                                            std::to_string(max_length) + " characters");
    }
    return token.text;
  }

  void Expect(TokenKind kind, std::string_view what) {
    const Token token = lexer_.Next();
    if (token.kind != kind) Fail(token, "expected " + std::string(what));
  }

  // Called after the keyword 'object'.
  Object ParseObject(int line, int depth) {
    // The root has depth 1, so 64 levels pass and a 65th fails. The limit also bounds the
    // recursion here and in the code that later walks the tree.
    if (depth > kMaxObjectNesting) {
      throw LayoutTextError(
          line, "objects nested deeper than " + std::to_string(kMaxObjectNesting) + " levels");
    }
    Object object;
    object.name = ExpectName("an object name", kMaxNameLength);
    Expect(TokenKind::kColon, "':' after the object name");
    object.class_name = ExpectName("a class name", kMaxClassNameLength);
    for (;;) {
      const Token token = lexer_.Next();
      // 'end' and 'object' are tested before the general identifier case, so neither can be used
      // as a property name.
      if (IsKeyword(token, "end")) return object;
      if (IsKeyword(token, "object")) {
        // The nested call consumes the child's own 'end', so the next token read here belongs to
        // this object again.
        object.children.push_back(ParseObject(token.line, depth + 1));
      } else if (token.kind == TokenKind::kIdentifier) {
        // The stream holds all properties of an object before its children, so one written later
        // could not keep its place.
        if (!object.children.empty()) {
          throw LayoutTextError(token.line, "property " + token.text + " of " + object.name +
                                                " after a child object");
        }
        object.properties.push_back(ParseProperty(token));
      } else if (token.kind == TokenKind::kEndOfText) {
        // The token's line is only where the text ran out; the opening line tells which object was
        // left open.
        throw LayoutTextError(token.line, "missing 'end' of object " + object.name +
                                              " (opened on line " + std::to_string(line) + ")");
      } else {
        Fail(token, "expected a property, 'object' or 'end'");
      }
    }
  }

  Property ParseProperty(const Token& name) {
    if (name.text.size() > kMaxNameLength) {
      throw LayoutTextError(
          name.line, "property name longer than " + std::to_string(kMaxNameLength) + " characters");
    }
    Expect(TokenKind::kEquals, "'=' after the property name");
    return {name.text, ParseValue()};
  }

  Value ParseValue() {
    Token token = lexer_.Next();
    switch (token.kind) {
      case TokenKind::kInteger:
        return token.integer;
      case TokenKind::kString:
        return std::move(token.text);
      case TokenKind::kIdentifier:
        // An unquoted True in any case becomes a bool, never an Identifier; 'True' in quotes stays
        // a string.
        if (IsKeyword(token, "true")) return true;
        if (IsKeyword(token, "false")) return false;
        if (token.text.size() > kMaxNameLength) {
          throw LayoutTextError(token.line, "identifier longer than " +
                                                std::to_string(kMaxNameLength) + " characters");
        }
        return Identifier{std::move(token.text)};
      default:
        Fail(token, "expected a value");
    }
  }

  LayoutLexer lexer_;
};

}  // namespace

Object ParseLayoutText(std::string_view text) {
  // The returned tree owns copies of its strings, so the text may be a temporary that ends with
  // the call.
  return LayoutParser(text).ParseRoot();
}

}  // namespace layout_converter
