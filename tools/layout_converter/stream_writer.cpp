/*
 * Walks the object tree depth first and appends to one byte vector that all the helpers share. A
 * value is written as a tag followed by its payload, with numbers in little-endian order; names
 * are short strings without a tag. Limits are checked again here, since a tree need not come from
 * the parser. A failure throws, and the partly filled vector is discarded in WriteComponentStream.
 */
#include "tools/layout_converter/stream_writer.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "platform/component_stream/stream_format.h"

namespace layout_converter {
namespace {

using platform::kMaxClassNameLength;
using platform::kMaxShortStringLength;
using platform::ValueTag;

void PutByte(std::uint8_t byte, std::vector<std::byte>& out) {
  out.push_back(std::byte{byte});
}

void PutTag(ValueTag tag, std::vector<std::byte>& out) {
  PutByte(static_cast<std::uint8_t>(tag), out);
}

void PutLittleEndian(std::uint64_t value, int size, std::vector<std::byte>& out) {
  for (int i = 0; i < size; ++i) PutByte(static_cast<std::uint8_t>(value >> (8 * i)), out);
}

void PutBytes(std::string_view text, std::vector<std::byte>& out) {
  for (const char c : text) PutByte(static_cast<std::uint8_t>(c), out);
}

// The length takes one byte, so a longer text must be refused: 256 would be stored as 0 and the
// reader would lose its place.
void PutShortString(std::string_view text, std::vector<std::byte>& out) {
  if (text.size() > kMaxShortStringLength) {
    throw std::invalid_argument("name longer than 255 bytes: " + std::string(text));
  }
  PutByte(static_cast<std::uint8_t>(text.size()), out);
  PutBytes(text, out);
}

template <class T>
bool Fits(std::int64_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// Types are tried from narrow to wide, and keeping the low bytes preserves the sign in two's
// complement. -2 is stored as Int8 FE; 200 exceeds 127 and becomes Int16 C8 00.
void PutInteger(std::int64_t value, std::vector<std::byte>& out) {
  const auto bits = static_cast<std::uint64_t>(value);
  if (Fits<std::int8_t>(value)) {
    PutTag(ValueTag::kInt8, out);
    PutLittleEndian(bits, 1, out);
  } else if (Fits<std::int16_t>(value)) {
    PutTag(ValueTag::kInt16, out);
    PutLittleEndian(bits, 2, out);
  } else if (Fits<std::int32_t>(value)) {
    PutTag(ValueTag::kInt32, out);
    PutLittleEndian(bits, 4, out);
  } else {
    PutTag(ValueTag::kInt64, out);
    PutLittleEndian(bits, 8, out);
  }
}

// 255 bytes still go out as String with the length byte FF; 256 bytes need LString with the length
// 00 01 00 00.
void PutString(const std::string& text, std::vector<std::byte>& out) {
  if (text.size() <= kMaxShortStringLength) {
    PutTag(ValueTag::kString, out);
    PutShortString(text, out);
    return;
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::invalid_argument("string longer than 4 GiB");
  }
  PutTag(ValueTag::kLString, out);
  PutLittleEndian(text.size(), 4, out);
  PutBytes(text, out);
}

void PutObject(const Object& object, std::vector<std::byte>& out) {
  // PutShortString alone would accept an empty name and up to 255 bytes, so the stricter rule for
  // class names is applied first.
  if (object.class_name.empty() || object.class_name.size() > kMaxClassNameLength) {
    throw std::invalid_argument("class name must have 1 to 239 bytes: " + object.class_name);
  }
  PutShortString(object.class_name, out);
  PutShortString(object.name, out);
  for (const Property& property : object.properties) {
    PutShortString(property.name, out);
    WriteValue(property.value, out);
  }
  // This null ends the property list and the one after the children ends theirs. Both are written
  // even when a list is empty, as nothing else marks where it stops.
  PutTag(ValueTag::kNull, out);
  for (const Object& child : object.children) PutObject(child, out);
  PutTag(ValueTag::kNull, out);
}

}  // namespace

void WriteValue(const Value& value, std::vector<std::byte>& out) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) {
    PutInteger(*integer, out);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    PutString(*text, out);
  } else if (const auto* identifier = std::get_if<Identifier>(&value)) {
    PutTag(ValueTag::kIdent, out);
    PutShortString(identifier->name, out);
  } else {
    PutTag(std::get<bool>(value) ? ValueTag::kTrue : ValueTag::kFalse, out);
  }
}

std::vector<std::byte> WriteComponentStream(const Object& root) {
  std::vector<std::byte> out;
  PutBytes(platform::kStreamSignature, out);
  PutObject(root, out);
  return out;
}

}  // namespace layout_converter
