// The encoding of the component stream, which the layout converter writes and the reader
// reads: the signature, the value tags and the limits on names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr std::string_view kStreamSignature = "TPF0";

// The byte before each value, saying how it is encoded.
enum class ValueTag : std::uint8_t {
  kNull = 0,
  kList = 1,
  kInt8 = 2,
  kInt16 = 3,
  kInt32 = 4,
  kExtended = 5,
  kString = 6,
  kIdent = 7,
  kFalse = 8,
  kTrue = 9,
  kBinary = 10,
  kSet = 11,
  kLString = 12,
  kNil = 13,
  kCollection = 14,
  kSingle = 15,
  kCurrency = 16,
  kDate = 17,
  kWString = 18,
  kInt64 = 19,
  kUtf8String = 20,
  kUString = 21,
  kQWord = 22,
};

// Names (of classes, components, properties, identifiers) are short strings: a length byte,
// then at most 255 bytes.
inline constexpr std::size_t kMaxShortStringLength = 255;
// A component may open with a prefix byte, 0xF0 | its flags, before its class name. The class
// name's length byte comes first otherwise, so a class name is below 0xF0 = 240 bytes long.
inline constexpr std::uint8_t kComponentPrefixMark = 0xF0;
inline constexpr std::size_t kMaxClassNameLength = kComponentPrefixMark - 1;

}  // namespace platform
