// The layout of a form as its text form describes it: objects, their properties in the order
// written, and their child objects.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace layout_converter {

// An identifier standing as a value, such as the name of an event handler.
struct Identifier {
  std::string name;
  bool operator==(const Identifier&) const = default;
};

// A decimal integer, a quoted string (its bytes, UTF-8), an identifier, or True/False.
using Value = std::variant<std::int64_t, std::string, Identifier, bool>;

struct Property {
  std::string name;
  Value value;
};

struct Object {
  std::string name;
  std::string class_name;
  std::vector<Property> properties;
  std::vector<Object> children;
};

}  // namespace layout_converter
