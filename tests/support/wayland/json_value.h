// Just enough JSON for what swaymsg prints: a value parsed into a tree.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wayland_tests {

class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Object = std::map<std::string, JsonValue, std::less<>>;

  // Throws std::runtime_error on text that is not one JSON value.
  static JsonValue Parse(std::string_view text);

  // The member `name` of an object; a null value if there is none or this is no object.
  const JsonValue& operator[](std::string_view name) const;
  // The items of an array; none if this is no array.
  const Array& Items() const;
  // A number, a string, a boolean; the fallback if this is something else.
  double Number(double fallback = 0) const;
  std::string String(const std::string& fallback = {}) const;
  bool Bool(bool fallback = false) const;

 private:
  friend class JsonParser;
  std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>,
               std::shared_ptr<Object>>
      value_;
};

}  // namespace wayland_tests
