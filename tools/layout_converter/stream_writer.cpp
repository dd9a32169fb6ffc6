#include "tools/layout_converter/stream_writer.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace layout_converter {
namespace {

enum Tag : std::uint8_t {
  kNull = 0,
  kInt8 = 2,
  kInt16 = 3,
  kInt32 = 4,
  kString = 6,
  kIdent = 7,
  kFalse = 8,
  kTrue = 9,
  kLString = 12,
  kInt64 = 19,
};

constexpr std::size_t kMaxShortString = 255;
constexpr std::size_t kMaxClassName = 239;  // a first byte from 0xF0 up is a component prefix

void PutByte(std::uint8_t byte, std::vector<std::byte>& out) {
  out.push_back(std::byte{byte});
}

void PutLittleEndian(std::uint64_t value, int size, std::vector<std::byte>& out) {
  for (int i = 0; i < size; ++i) PutByte(static_cast<std::uint8_t>(value >> (8 * i)), out);
}

void PutBytes(std::string_view text, std::vector<std::byte>& out) {
  for (const char c : text) PutByte(static_cast<std::uint8_t>(c), out);
}

void PutShortString(std::string_view text, std::vector<std::byte>& out) {
  if (text.size() > kMaxShortString) {
    throw std::invalid_argument("name longer than 255 bytes: " + std::string(text));
  }
  PutByte(static_cast<std::uint8_t>(text.size()), out);
  PutBytes(text, out);
}

template <class T>
bool Fits(std::int64_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

void PutInteger(std::int64_t value, std::vector<std::byte>& out) {
  const auto bits = static_cast<std::uint64_t>(value);
  if (Fits<std::int8_t>(value)) {
    PutByte(kInt8, out);
    PutLittleEndian(bits, 1, out);
  } else if (Fits<std::int16_t>(value)) {
    PutByte(kInt16, out);
    PutLittleEndian(bits, 2, out);
  } else if (Fits<std::int32_t>(value)) {
    PutByte(kInt32, out);
    PutLittleEndian(bits, 4, out);
  } else {
    PutByte(kInt64, out);
    PutLittleEndian(bits, 8, out);
  }
}

void PutString(const std::string& text, std::vector<std::byte>& out) {
  if (text.size() <= kMaxShortString) {
    PutByte(kString, out);
    PutShortString(text, out);
    return;
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::invalid_argument("string longer than 4 GiB");
  }
  PutByte(kLString, out);
  PutLittleEndian(text.size(), 4, out);
  PutBytes(text, out);
}

void PutObject(const Object& object, std::vector<std::byte>& out) {
  if (object.class_name.empty() || object.class_name.size() > kMaxClassName) {
    throw std::invalid_argument("class name must have 1 to 239 bytes: " + object.class_name);
  }
  PutShortString(object.class_name, out);
  PutShortString(object.name, out);
  for (const Property& property : object.properties) {
    PutShortString(property.name, out);
    WriteValue(property.value, out);
  }
  PutByte(kNull, out);
  for (const Object& child : object.children) PutObject(child, out);
  PutByte(kNull, out);
}

}  // namespace

void WriteValue(const Value& value, std::vector<std::byte>& out) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) {
    PutInteger(*integer, out);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    PutString(*text, out);
  } else if (const auto* identifier = std::get_if<Identifier>(&value)) {
    PutByte(kIdent, out);
    PutShortString(identifier->name, out);
  } else {
    PutByte(std::get<bool>(value) ? kTrue : kFalse, out);
  }
}

std::vector<std::byte> WriteComponentStream(const Object& root) {
  std::vector<std::byte> out;
  PutBytes("TPF0", out);
  PutObject(root, out);
  return out;
}

}  // namespace layout_converter
