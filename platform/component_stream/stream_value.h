// The values of a component stream, as the reader hands them on.
//
// Each kind of value has one alternative of StreamValue::data; `tag` keeps the encoding it
// was stored in, since several tags share a kind (the integer tags, the string tags).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/component_stream/stream_format.h"

namespace platform {

// "Int8", "Ident", ...; "unknown" for a byte that is no tag.
std::string_view ValueTagName(ValueTag tag);

struct StreamValue;
struct StreamProperty;

// String, LString and UTF8String keep their bytes as stored; WString and UString are
// converted from UTF-16 to UTF-8.
struct StreamString {
  std::string text;
  bool operator==(const StreamString&) const = default;
};

// An identifier: an enumeration value or the name of an event handler.
struct StreamIdent {
  std::string name;
  bool operator==(const StreamIdent&) const = default;
};

struct StreamNil {
  bool operator==(const StreamNil&) const = default;
};

// The x87 80-bit format, kept as its ten stored bytes (little-endian).
struct StreamExtended {
  std::array<std::byte, 10> bytes;
  bool operator==(const StreamExtended&) const = default;
};

// A fixed-point amount: the value times 10000.
struct StreamCurrency {
  std::int64_t ten_thousandths;
  bool operator==(const StreamCurrency&) const = default;
};

// Days since 30 December 1899, the fraction being the time of day.
struct StreamDate {
  double days;
  bool operator==(const StreamDate&) const = default;
};

struct StreamSet {
  std::vector<std::string> members;
  bool operator==(const StreamSet&) const = default;
};

struct StreamBinary {
  std::vector<std::byte> bytes;
  bool operator==(const StreamBinary&) const = default;
};

struct StreamList {
  std::vector<StreamValue> items;
  bool operator==(const StreamList&) const = default;
};

struct StreamCollectionItem {
  std::optional<std::int64_t> index;
  std::vector<StreamProperty> properties;
  bool operator==(const StreamCollectionItem&) const = default;
};

struct StreamCollection {
  std::vector<StreamCollectionItem> items;
  bool operator==(const StreamCollection&) const = default;
};

struct StreamValue {
  ValueTag tag = ValueTag::kNil;
  // int64_t: Int8, Int16, Int32, Int64; uint64_t: QWord; bool: False, True; float: Single.
  // StreamNil comes first so that the default value is Nil without a default member
  // initializer: one would instantiate the variant's constructor here, where StreamProperty
  // (inside StreamCollection) is not yet complete, which clang rejects.
  std::variant<StreamNil, std::int64_t, std::uint64_t, bool, float, StreamString, StreamIdent,
               StreamExtended, StreamCurrency, StreamDate, StreamSet, StreamBinary, StreamList,
               StreamCollection>
      data;
  bool operator==(const StreamValue&) const = default;
};

struct StreamProperty {
  std::size_t offset = 0;  // of the property's name in the stream
  std::string name;
  StreamValue value;
  bool operator==(const StreamProperty&) const = default;
};

}  // namespace platform
