/*
 * Parses JSON text by recursive descent into a tree of JsonValue and reads it back leniently.
 * JsonParser moves one position, at_, through the text: Value looks at the next character and
 * hands over to Object, Array, String or Number, and the first two call Value again for what they
 * contain. Errors in parsing throw with that position, while the accessors answer a missing member
 * or another type with a null value, an empty array or the fallback.
 */
#include "tests/support/wayland/json_value.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace wayland_tests {

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  JsonValue Document() {
    JsonValue value = Value();
    SkipSpace();
    if (at_ != text_.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("bad JSON at " + std::to_string(at_) + ": " + what);
  }

  void SkipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

  bool Take(char c) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected ") + c);
  }

  // Moves on only when the whole word matches, so a failed try leaves at_ where it was for the
  // next one.
  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  JsonValue Value() {
    SkipSpace();
    if (at_ >= text_.size()) Fail("no value");
    JsonValue value;
    const char c = text_[at_];
    if (c == '{') {
      value.value_ = Object();
    } else if (c == '[') {
      value.value_ = Array();
    } else if (c == '"') {
      value.value_ = String();
    } else if (TakeWord("true")) {
      value.value_ = true;
    } else if (TakeWord("false")) {
      // A null needs no assignment: value_ starts out as std::monostate, which stands for it.
      // Whatever is no known word must be a number, or Number fails.
      value.value_ = false;
    } else if (!TakeWord("null")) {
      value.value_ = Number();
    }
    return value;
  }

  std::shared_ptr<JsonValue::Object> Object() {
    auto object = std::make_shared<JsonValue::Object>();
    Expect('{');
    if (Take('}')) return object;
    // A name that occurs twice keeps its last value. After a comma another member must follow, so
    // a trailing comma fails in String.
    do {
      SkipSpace();
      std::string name = String();
      Expect(':');
      (*object)[std::move(name)] = Value();
    } while (Take(','));
    Expect('}');
    return object;
  }

  std::shared_ptr<JsonValue::Array> Array() {
    auto array = std::make_shared<JsonValue::Array>();
    Expect('[');
    if (Take(']')) return array;
    do {
      array->push_back(Value());
    } while (Take(','));
    Expect(']');
    return array;
  }

  // Escapes other than \uXXXX are kept as their character; \uXXXX of ASCII as that, others
  // as '?' (the tests compare ASCII names only).
  std::string String() {
    // String does not skip space itself; its callers have done so.
    if (at_ >= text_.size() || text_[at_] != '"') Fail("expected a string");
    ++at_;
    std::string s;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      // The character after a backslash is consumed here, so an escaped quote does not end the
      // string.
      if (c == '\\' && at_ < text_.size()) {
        c = text_[at_++];
        if (c == 'n') c = '\n';
        if (c == 't') c = '\t';
        if (c == 'u') {
          const long code = std::strtol(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16);
          at_ += 4;
          c = code < 0x80 ? static_cast<char>(code) : '?';
        }
      }
      s += c;
    }
    if (at_ >= text_.size()) Fail("unterminated string");
    ++at_;
    return s;
  }

  double Number() {
    // strtod needs a terminated string, which a view does not promise, hence the copy of at most
    // 64 characters. From "12.5," it reads up to the comma, and at_ moves on by 4.
    const std::string rest(text_.substr(at_, 64));
    char* end = nullptr;
    const double number = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) Fail("expected a value");
    at_ += static_cast<std::size_t>(end - rest.c_str());
    return number;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

JsonValue JsonValue::Parse(std::string_view text) {
  return JsonParser(text).Document();
}

const JsonValue& JsonValue::operator[](std::string_view name) const {
  // One shared null value lets lookups be chained, as in v["a"]["b"], even when "a" is missing. A
  // found member is returned by reference into the tree, which must outlive its use.
  static const JsonValue kNull;
  if (const auto* object = std::get_if<std::shared_ptr<Object>>(&value_)) {
    const auto found = (*object)->find(name);
    if (found != (*object)->end()) return found->second;
  }
  return kNull;
}

const JsonValue::Array& JsonValue::Items() const {
  static const Array kNone;
  if (const auto* array = std::get_if<std::shared_ptr<Array>>(&value_)) return **array;
  return kNone;
}

double JsonValue::Number(double fallback) const {
  const auto* number = std::get_if<double>(&value_);
  return number != nullptr ? *number : fallback;
}

std::string JsonValue::String(const std::string& fallback) const {
  const auto* s = std::get_if<std::string>(&value_);
  return s != nullptr ? *s : fallback;
}

bool JsonValue::Bool(bool fallback) const {
  const auto* b = std::get_if<bool>(&value_);
  return b != nullptr ? *b : fallback;
}

}  // namespace wayland_tests
