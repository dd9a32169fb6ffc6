/*
 * Parses a binary component stream into a tree of StreamComponent by recursive descent. ReadStream
 * checks the signature and reads the root; ReadComponent reads the names, then the properties
 * through ReadValue and ReadPayload, then its children by calling itself. The methods share one
 * cursor, so each must consume exactly its own bytes, end marker included, before the next one
 * runs. Malformed input ends the parse through FailRead, with the offset where the trouble starts.
 */
#include "platform/component_stream/component_stream.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/component_stream/stream_cursor.h"
#include "platform/utf8.h"

namespace platform {
namespace {

using StreamValueData = decltype(StreamValue::data);

constexpr std::uint8_t kKnownFlags =
    kComponentInherited | kComponentChildPosition | kComponentInline;

// Formats a byte for the error messages, always with two digits: 0x0A gives "0x0a".
std::string HexByte(std::uint8_t value) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0x0F];
}

bool IsSignature(std::span<const std::byte> bytes) {
  return std::equal(bytes.begin(), bytes.end(), kStreamSignature.begin(), kStreamSignature.end(),
                    [](std::byte b, char c) { return std::to_integer<char>(b) == c; });
}

// Takes a raw byte, which need not be a known tag: anything but the four integer tags is false.
bool IsIntegerTag(std::uint8_t tag) {
  switch (static_cast<ValueTag>(tag)) {
    case ValueTag::kInt8:
    case ValueTag::kInt16:
    case ValueTag::kInt32:
    case ValueTag::kInt64:
      return true;
    default:
      return false;
  }
}

class StreamParser {
 public:
  explicit StreamParser(std::span<const std::byte> bytes) : cursor_(bytes) {}

  StreamComponent ReadStream();

 private:
  // One level of nesting (a component, a List or a Collection) while it is being read.
  class NestingLevel {
   public:
    NestingLevel(int& depth, std::size_t offset) : depth_(depth) {
      // The check comes before the increment because a constructor that does not finish gets no
      // destructor call: a level counted first would never be taken off again.
      if (depth_ >= kMaxStreamNesting) {
        FailRead("nesting deeper than " + std::to_string(kMaxStreamNesting) + " levels", offset);
      }
      ++depth_;
    }
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

   private:
    int& depth_;
  };

  StreamComponent ReadComponent();
  void ReadPrefix(StreamComponent& component);
  std::vector<StreamProperty> ReadProperties();
  StreamValue ReadValue();
  // Reads what follows the tag, which ReadValue has already consumed; tag_offset serves the error
  // messages and the nesting check.
  StreamValueData ReadPayload(ValueTag tag, std::size_t tag_offset);
  std::int64_t ReadTypedInteger(std::string_view what);
  std::int64_t ReadIntegerPayload(ValueTag tag, std::string_view what);
  StreamList ReadList(std::size_t tag_offset);
  StreamSet ReadSet();
  StreamCollection ReadCollection(std::size_t tag_offset);
  std::string ReadUtf16(std::string_view what);

  StreamCursor cursor_;
  // Levels open now, shared by components, Lists and Collections: a List in a property of the
  // root's child is the third. The limit on it also bounds the recursion of these methods, and so
  // the call stack.
  int depth_ = 0;
};

StreamComponent StreamParser::ReadStream() {
  // The length is tested first, so input shorter than the signature is reported as a missing
  // signature and not as a failed read.
  const bool signed_stream =
      cursor_.Remaining() >= kStreamSignature.size() &&
      IsSignature(cursor_.ReadBytes(kStreamSignature.size(), "the signature"));
  if (!signed_stream) FailRead("missing signature \"TPF0\"", 0);
  StreamComponent root = ReadComponent();
  if (cursor_.Remaining() != 0) {
    FailRead("data after the end of the root component", cursor_.Offset());
  }
  return root;
}

StreamComponent StreamParser::ReadComponent() {
  StreamComponent component;
  component.offset = cursor_.Offset();
  // Lives until the function returns, so the properties and children read below count on top of
  // this level.
  const NestingLevel level(depth_, component.offset);
  ReadPrefix(component);
  const std::size_t class_name_offset = cursor_.Offset();
  component.class_name = cursor_.ReadShortString("the class name");
  // For a child this is reached only after a prefix: without one, a zero length byte is taken by
  // the parent as the end of its children.
  if (component.class_name.empty()) FailRead("empty class name", class_name_offset);
  component.name = cursor_.ReadShortString("the object name");
  component.properties = ReadProperties();
  // A child starts with a prefix or the nonzero length of its class name, so a zero byte can only
  // be the end of the list. Peeking leaves the byte for ReadComponent.
  while (cursor_.PeekByte("the list of child components") != 0) {
    component.children.push_back(ReadComponent());
  }
  cursor_.ReadByte("the list of child components");
  return component;
}

// A class name is never 240 bytes or longer, so a first byte of 0xF0 or more is the prefix
// (stream_format.h).
void StreamParser::ReadPrefix(StreamComponent& component) {
  const std::uint8_t first = cursor_.PeekByte("the class name");
  if ((first & kComponentPrefixMark) != kComponentPrefixMark) return;
  const std::size_t prefix_offset = cursor_.Offset();
  cursor_.ReadByte("the component prefix");
  // Keeps the low four bits: a first byte of 0xF2 gives flags 0x02.
  component.flags = first & ~kComponentPrefixMark;
  if ((component.flags & ~kKnownFlags) != 0) {
    // Refused rather than ignored, since a flag may announce further data, as the child position
    // does, and the class name would then be read from the wrong place.
    FailRead("unknown component flags " + HexByte(component.flags), prefix_offset);
  }
  if ((component.flags & kComponentChildPosition) != 0) {
    component.child_position = ReadTypedInteger("the child position");
  }
}

std::vector<StreamProperty> StreamParser::ReadProperties() {
  std::vector<StreamProperty> properties;
  // A zero byte where the length of a name would stand ends the list, so no property has an empty
  // name.
  while (cursor_.PeekByte("the property list") != 0) {
    StreamProperty property;
    property.offset = cursor_.Offset();
    property.name = cursor_.ReadShortString("a property name");
    property.value = ReadValue();
    properties.push_back(std::move(property));
  }
  cursor_.ReadByte("the property list");
  return properties;
}

StreamValue StreamParser::ReadValue() {
  const std::size_t tag_offset = cursor_.Offset();
  const std::uint8_t byte = cursor_.ReadByte("a value tag");
  if (byte > static_cast<std::uint8_t>(ValueTag::kQWord)) {
    FailRead("unknown value tag " + HexByte(byte), tag_offset);
  }
  const auto tag = static_cast<ValueTag>(byte);
  // The tag is kept beside the data because several tags give the same type: five of them end as a
  // StreamString.
  return {tag, ReadPayload(tag, tag_offset)};
}

StreamValueData StreamParser::ReadPayload(ValueTag tag, std::size_t tag_offset) {
  const std::string what = "the " + std::string(ValueTagName(tag)) + " value";
  switch (tag) {
    case ValueTag::kNull:
      FailRead("Null tag where a value was expected", tag_offset);
    case ValueTag::kList:
      return ReadList(tag_offset);
    case ValueTag::kInt8:
    case ValueTag::kInt16:
    case ValueTag::kInt32:
    case ValueTag::kInt64:
      return ReadIntegerPayload(tag, what);
    case ValueTag::kExtended: {
      StreamExtended extended;
      // Stays as raw bytes; nothing here converts it to a floating-point type of the host.
      const std::span<const std::byte> bytes = cursor_.ReadBytes(extended.bytes.size(), what);
      std::copy(bytes.begin(), bytes.end(), extended.bytes.begin());
      return extended;
    }
    case ValueTag::kString:
      return StreamString{cursor_.ReadShortString(what)};
    case ValueTag::kIdent:
      return StreamIdent{cursor_.ReadShortString(what)};
    case ValueTag::kFalse:
      return false;
    case ValueTag::kTrue:
      return true;
    case ValueTag::kBinary: {
      const std::span<const std::byte> bytes = cursor_.ReadCounted(1, what);
      return StreamBinary{{bytes.begin(), bytes.end()}};
    }
    case ValueTag::kSet:
      return ReadSet();
    case ValueTag::kLString:
    case ValueTag::kUtf8String: {
      const std::span<const std::byte> bytes = cursor_.ReadCounted(1, what);
      return StreamString{{reinterpret_cast<const char*>(bytes.data()), bytes.size()}};
    }
    case ValueTag::kNil:
      return StreamNil{};
    case ValueTag::kCollection:
      return ReadCollection(tag_offset);
    case ValueTag::kSingle:
      // Reinterprets the bits and does not convert the number: 0x3F800000 becomes 1.0, not
      // 1065353216.
      return std::bit_cast<float>(cursor_.ReadUInt32(what));
    case ValueTag::kCurrency:
      return StreamCurrency{static_cast<std::int64_t>(cursor_.ReadUInt64(what))};
    case ValueTag::kDate:
      return StreamDate{std::bit_cast<double>(cursor_.ReadUInt64(what))};
    case ValueTag::kWString:
    case ValueTag::kUString:
      return StreamString{ReadUtf16(what)};
    case ValueTag::kQWord:
      return cursor_.ReadUInt64(what);
  }
  FailRead("unknown value tag " + HexByte(static_cast<std::uint8_t>(tag)), tag_offset);
}

// Reads an integer with its own tag in front, for places where the format allows only an integer;
// ReadPayload, whose tag is already read, goes straight to ReadIntegerPayload.
std::int64_t StreamParser::ReadTypedInteger(std::string_view what) {
  const std::size_t tag_offset = cursor_.Offset();
  const std::uint8_t tag = cursor_.ReadByte(what);
  if (!IsIntegerTag(tag)) {
    FailRead(std::string(what) + " is not an integer (tag " + HexByte(tag) + ")", tag_offset);
  }
  return ReadIntegerPayload(static_cast<ValueTag>(tag), what);
}

// The tag must be one that IsIntegerTag accepts: any other would be read as an Int64 by the
// default case.
std::int64_t StreamParser::ReadIntegerPayload(ValueTag tag, std::string_view what) {
  switch (tag) {
    case ValueTag::kInt8:
      // The cast to the signed type of the same width makes the widening keep the sign: 0xFF gives
      // -1, where the unsigned byte would give 255.
      return static_cast<std::int8_t>(cursor_.ReadByte(what));
    case ValueTag::kInt16:
      return static_cast<std::int16_t>(cursor_.ReadUInt16(what));
    case ValueTag::kInt32:
      return static_cast<std::int32_t>(cursor_.ReadUInt32(what));
    default:
      return static_cast<std::int64_t>(cursor_.ReadUInt64(what));
  }
}

StreamList StreamParser::ReadList(std::size_t tag_offset) {
  const NestingLevel level(depth_, tag_offset);
  StreamList list;
  while (cursor_.PeekByte("the List value") != 0) list.items.push_back(ReadValue());
  cursor_.ReadByte("the List value");
  return list;
}

StreamSet StreamParser::ReadSet() {
  StreamSet set;
  // An empty string ends the set, so there is no zero byte to peek for. Members are plain names
  // that cannot nest, hence no NestingLevel.
  for (;;) {
    std::string member = cursor_.ReadShortString("the Set value");
    if (member.empty()) return set;
    set.members.push_back(std::move(member));
  }
}

StreamCollection StreamParser::ReadCollection(std::size_t tag_offset) {
  const NestingLevel level(depth_, tag_offset);
  StreamCollection collection;
  while (cursor_.PeekByte("the Collection value") != 0) {
    StreamCollectionItem item;
    // The index is optional: an integer tag here means there is one, and otherwise the item keeps
    // its default index. The tag is only peeked, as ReadTypedInteger or the List check below reads
    // it.
    if (IsIntegerTag(cursor_.PeekByte("a collection item"))) {
      item.index = ReadTypedInteger("the index of a collection item");
    }
    const std::size_t list_offset = cursor_.Offset();
    const std::uint8_t list_tag = cursor_.ReadByte("a collection item");
    if (list_tag != static_cast<std::uint8_t>(ValueTag::kList)) {
      FailRead("collection item starts with tag " + HexByte(list_tag) + " instead of List",
               list_offset);
    }
    // A collection item opens with a List tag but holds named properties, not the bare values
    // ReadList expects. ReadProperties consumes the zero that ends the item; the next zero, if it
    // follows at once, ends the collection.
    item.properties = ReadProperties();
    collection.items.push_back(std::move(item));
  }
  cursor_.ReadByte("the Collection value");
  return collection;
}

// Converts counted UTF-16 text, low byte first, to UTF-8.
std::string StreamParser::ReadUtf16(std::string_view what) {
  const std::span<const std::byte> bytes = cursor_.ReadCounted(2, what);
  // The cursor already stands behind the text, so its size is taken off to get the offset of the
  // first unit, for the error below.
  const std::size_t start = cursor_.Offset() - bytes.size();
  const auto unit_at = [&bytes](std::size_t i) {
    return static_cast<char32_t>(std::to_integer<std::uint32_t>(bytes[2 * i]) |
                                 std::to_integer<std::uint32_t>(bytes[2 * i + 1]) << 8);
  };
  const std::size_t count = bytes.size() / 2;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t unit = unit_at(i);
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    // The bound is tested first, so a high surrogate in last place never looks past the end.
    const bool low_follows = i + 1 < count && unit_at(i + 1) >= 0xDC00 && unit_at(i + 1) < 0xE000;
    if (high && low_follows) {
      // Each surrogate carries ten bits: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600. The extra increment then steps over the low one.
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 1) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      // Catches a high surrogate without a low one after it, and a low one that no high one came
      // before; the offset is that of the unit itself.
      FailRead("unpaired UTF-16 surrogate in " + std::string(what), start + 2 * i);
    } else {
      AppendUtf8(text, unit);
    }
  }
  return text;
}

}  // namespace

StreamComponent ReadComponentStream(std::span<const std::byte> bytes) {
  return StreamParser(bytes).ReadStream();
}

}  // namespace platform
