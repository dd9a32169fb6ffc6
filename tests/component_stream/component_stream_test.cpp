// The reader on well-formed streams: the program's layout, every kind of value, the component
// prefix and the nesting bound.
#include "platform/component_stream/component_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/embedded_resources.h"
#include "tests/component_stream/layout_resources.h"
#include "tests/component_stream/stream_bytes.h"

namespace component_stream_test {
namespace {

using platform::StreamComponent;
using platform::StreamProperty;
using platform::StreamValue;
using platform::ValueTag;

// The tag is part of the expected value, so a number read correctly but recorded under another
// width still fails the comparison. The layout shows why it varies: 107 fits a signed byte and is
// kInt8, while 240 is above 127 and needs kInt16.
StreamProperty Integer(std::size_t offset, const char* name, ValueTag tag, std::int64_t value) {
  return {offset, name, {tag, value}};
}

// Expects the short string form, whose length is a single byte. A text stored as LString or
// UString would carry another tag and compare unequal even with the same characters.
StreamProperty String(std::size_t offset, const char* name, const char* text) {
  return {offset, name, {ValueTag::kString, platform::StreamString{text}}};
}

// Builds an expected component without a prefix: flags and child_position keep their defaults, so
// a stream component that had either would not match. The vectors are taken by value and moved
// into place, which lets a caller pass brace lists or finished children.
StreamComponent Component(std::size_t offset, const char* class_name, const char* name,
                          std::vector<StreamProperty> properties,
                          std::vector<StreamComponent> children = {}) {
  StreamComponent component;
  component.offset = offset;
  component.class_name = class_name;
  component.name = name;
  component.properties = std::move(properties);
  component.children = std::move(children);
  return component;
}

// The layout as the program's window table has it; the offsets count from the signature: the
// root's class name starts at 4 and each property at the end of the one before it.
StreamComponent ExpectedLayout() {
  // The offsets follow from the encoding, so a changed name or value shifts all that come after
  // it. The class name and object name take 8 bytes each, 118 + 16 = 134. Left then takes 5 bytes
  // for its name, 1 for the tag and 2 for the value, which puts Height at 142.
  const StreamComponent button =
      Component(118, "TButton", "Fractal",
                {
                    Integer(134, "Left", ValueTag::kInt16, 240),
                    Integer(142, "Height", ValueTag::kInt8, 32),
                    Integer(151, "Top", ValueTag::kInt16, 520),
                    Integer(158, "Width", ValueTag::kInt8, 107),
                    String(166, "Caption", "Fractal"),
                    {183, "OnClick", {ValueTag::kIdent, platform::StreamIdent{"FractalClick"}}},
                    Integer(205, "TabOrder", ValueTag::kInt8, 0),
                });
  // It starts at 218 because the button's last property ends at 216 and two zero bytes follow, one
  // ending its property list and one its child list. Its own last property ends at 270.
  const StreamComponent paint_box = Component(218, "TPaintBox", "PaintBox1",
                                              {
                                                  Integer(238, "Left", ValueTag::kInt8, 8),
                                                  Integer(245, "Height", ValueTag::kInt16, 497),
                                                  Integer(255, "Top", ValueTag::kInt8, 8),
                                                  Integer(261, "Width", ValueTag::kInt16, 585),
                                              });
  // Properties come before children in the stream: LCLVersion ends at 117, one zero byte closes
  // the property list, and the first child begins at 118. The order of the children matters too,
  // as they are compared as a sequence.
  return Component(4, "TForm1", "Form1",
                   {
                       Integer(17, "Left", ValueTag::kInt16, 419),
                       Integer(25, "Height", ValueTag::kInt16, 240),
                       Integer(35, "Top", ValueTag::kInt16, 145),
                       Integer(42, "Width", ValueTag::kInt16, 320),
                       String(51, "Caption", "Form1"),
                       Integer(66, "ClientHeight", ValueTag::kInt16, 240),
                       Integer(82, "ClientWidth", ValueTag::kInt16, 320),
                       String(97, "LCLVersion", "1.2.6.0"),
                   },
                   {button, paint_box});
}

// Reads the real layout rather than a hand-made stream, so it covers nesting, siblings and offsets
// together.
TEST(ComponentStreamReader, ReadsTheProgramLayout) {
  // The size and name are asserted first, since the lines after index into the table and a
  // different layout would make the long comparison below hard to read.
  const std::span<const platform::EmbeddedResource> resources = LayoutResources();
  ASSERT_EQ(resources.size(), 1u);
  ASSERT_EQ(resources[0].name, "TFORM1");
  // The length agrees with the expected offsets: the paint box's properties end at 270, two zero
  // bytes close its lists, and one more closes the root's child list, 273 in all.
  ASSERT_EQ(resources[0].bytes.size(), 273u);
  EXPECT_EQ(platform::ReadComponentStream(resources[0].bytes), ExpectedLayout());
}

// One row of the table: the bytes as they stand in the stream, and the tag and payload the reader
// must make of them.
struct ValueCase {
  const char* kind;
  std::vector<std::byte> encoded;  // tag and payload
  StreamValue expected;
};

// The stream of one component "A" with the single property "V"; the value's tag is at 9.
std::vector<std::byte> StreamWithValue(const std::vector<std::byte>& value) {
  // The 0 after "A" is the length of an empty object name, and the 1 before "V" is the length of
  // the property name. Positions 0 to 8 are therefore fixed, and offsets expected inside a value
  // can be counted from 9.
  std::vector<std::byte> stream = Bytes({"TPF0", 1, "A", 0, 1, "V"});
  stream.insert(stream.end(), value.begin(), value.end());
  // The first zero ends the property list and the second the child list. A reader that takes too
  // few or too many bytes for the value meets them at the wrong place, so the payload's length is
  // checked as well as its content.
  Append(stream, {0, 0});
  return stream;
}

// Each case goes through a whole stream, so the value is read in the place where a property really
// holds one.
TEST(ComponentStreamReader, ReadsEveryKindOfValue) {
  using platform::StreamCollection;
  using platform::StreamCollectionItem;
  // std::byte has no implicit conversion from int, so the expected byte arrays need this cast.
  const auto b = [](int value) { return static_cast<std::byte>(value); };
  // The 11 is the offset of property P in the finished stream: the Collection tag is at 9, the
  // first item's List tag at 10, and the length byte of "P" at 11. The second item's index is
  // stored as an Int8 value, 2 then 3, in front of its List tag.
  const StreamCollection collection{{
      StreamCollectionItem{std::nullopt, {{11, "P", {ValueTag::kInt8, std::int64_t{7}}}}},
      StreamCollectionItem{3, {}},
  }};
  // Numbers are little-endian: D4 FE is 0xFED4, or -300 as a signed 16-bit value. LString and
  // UTF8String count bytes, but WString and UString count 16-bit units, so the four units of the
  // WString case give three characters, stored as UTF-8. Currency is held as a whole number of
  // ten-thousandths, 12345 for 1.2345, and Extended as its ten raw bytes, so neither comparison
  // involves rounding.
  const ValueCase cases[] = {
      {"Int8", Bytes({2, 0xFF}), {ValueTag::kInt8, std::int64_t{-1}}},
      {"Int16", Bytes({3, 0xD4, 0xFE}), {ValueTag::kInt16, std::int64_t{-300}}},
      {"Int32", Bytes({4, 0x90, 0xEE, 0xFE, 0xFF}), {ValueTag::kInt32, std::int64_t{-70000}}},
      {"Int64", Bytes({19, 0, 0, 0, 0, 0, 1, 0, 0}), {ValueTag::kInt64, std::int64_t{1} << 40}},
      {"QWord",
       Bytes({22, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       {ValueTag::kQWord, std::numeric_limits<std::uint64_t>::max()}},
      {"Extended 1.0",
       Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}),
       {ValueTag::kExtended, platform::StreamExtended{{b(0), b(0), b(0), b(0), b(0), b(0), b(0),
                                                       b(0x80), b(0xFF), b(0x3F)}}}},
      {"String", Bytes({6, 2, "ab"}), {ValueTag::kString, platform::StreamString{"ab"}}},
      {"LString",
       Bytes({12, 3, 0, 0, 0, "abc"}),
       {ValueTag::kLString, platform::StreamString{"abc"}}},
      {"UTF8String",
       Bytes({20, 2, 0, 0, 0, 0xC3, 0xA9}),
       {ValueTag::kUtf8String, platform::StreamString{"\xC3\xA9"}}},
      // 'a', U+00E9 and U+1F600 as a surrogate pair.
      {"WString",
       Bytes({18, 4, 0, 0, 0, 'a', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}),
       {ValueTag::kWString, platform::StreamString{"a\xC3\xA9\xF0\x9F\x98\x80"}}},
      {"UString",
       Bytes({21, 1, 0, 0, 0, 0xAC, 0x20}),
       {ValueTag::kUString, platform::StreamString{"\xE2\x82\xAC"}}},
      {"Ident", Bytes({7, 8, "alClient"}), {ValueTag::kIdent, platform::StreamIdent{"alClient"}}},
      {"False", Bytes({8}), {ValueTag::kFalse, false}},
      {"True", Bytes({9}), {ValueTag::kTrue, true}},
      {"Nil", Bytes({13}), {ValueTag::kNil, platform::StreamNil{}}},
      {"Binary",
       Bytes({10, 2, 0, 0, 0, 0x00, 0xFF}),
       {ValueTag::kBinary, platform::StreamBinary{{b(0x00), b(0xFF)}}}},
      {"Set",
       Bytes({11, 6, "akLeft", 5, "akTop", 0}),
       {ValueTag::kSet, platform::StreamSet{{"akLeft", "akTop"}}}},
      {"List",
       Bytes({1, 2, 5, 6, 1, "x", 0}),
       {ValueTag::kList, platform::StreamList{{{ValueTag::kInt8, std::int64_t{5}},
                                               {ValueTag::kString, platform::StreamString{"x"}}}}}},
      // An item without an index holding P = 7, then an item with index 3 and no properties.
      {"Collection",
       Bytes({14, 1, 1, "P", 2, 7, 0, 2, 3, 1, 0, 0}),
       {ValueTag::kCollection, collection}},
      {"Single 1.5", Bytes({15, 0, 0, 0xC0, 0x3F}), {ValueTag::kSingle, 1.5f}},
      {"Currency 1.2345",
       Bytes({16, 0x39, 0x30, 0, 0, 0, 0, 0, 0}),
       {ValueTag::kCurrency, platform::StreamCurrency{12345}}},
      {"Date 2.5",
       Bytes({17, 0, 0, 0, 0, 0, 0, 0x04, 0x40}),
       {ValueTag::kDate, platform::StreamDate{2.5}}},
  };
  // The expected value is compared with its tag, which is what separates cases with equal payload
  // types, such as String and LString.
  for (const ValueCase& value_case : cases) {
    // Named in the messages rather than with SCOPED_TRACE, whose per-thread trace starts a
    // watcher thread on Windows that Wine 8 now and then crashes on at process exit.
    const StreamComponent root = platform::ReadComponentStream(StreamWithValue(value_case.encoded));
    // Stops before indexing when the property is absent, or when misread bytes produced a second
    // one.
    ASSERT_EQ(root.properties.size(), 1u) << value_case.kind;
    EXPECT_EQ(root.properties[0].value, value_case.expected) << value_case.kind;
  }
}

// A first byte with the high nibble F is a prefix, not the length of a class name, and its low
// nibble holds the flags. Here 3 is the inherited bit and the child-position bit together.
TEST(ComponentStreamReader, ReadsTheComponentPrefix) {
  // 0xF3: inherited and with a child position, which follows as Int8 5.
  const StreamComponent root =
      platform::ReadComponentStream(Bytes({"TPF0", 0xF3, 2, 5, 1, "A", 1, "B", 0, 0}));
  // Both flags are compared at once, so an extra bit would fail too. The position is read only
  // after the flags and before the class name, which is why the names below also prove that
  // exactly two bytes were taken for it.
  EXPECT_EQ(root.flags, platform::kComponentInherited | platform::kComponentChildPosition);
  EXPECT_EQ(root.child_position, 5);
  EXPECT_EQ(root.class_name, "A");
  EXPECT_EQ(root.name, "B");
}

// The deepest stream that must still be accepted; one level more is among the damaged streams.
// Together they pin the bound from both sides.
TEST(ComponentStreamReader, ReadsComponentsNestedToTheBound) {
  std::vector<std::byte> stream = Bytes({"TPF0"});
  // Each piece is class "A", an empty object name and the end of an empty property list. The child
  // list stays open, so the next piece becomes a child of this one.
  for (int level = 0; level < platform::kMaxStreamNesting; ++level) Append(stream, {1, "A", 0, 0});
  // One zero for each open child list, from the innermost outwards.
  for (int level = 0; level < platform::kMaxStreamNesting; ++level) Append(stream, {0});
  StreamComponent root = platform::ReadComponentStream(stream);
  // Starts at 1 because the root counts as a level. The walk follows first children only, which is
  // enough as each component here has at most one.
  int depth = 1;
  for (const StreamComponent* node = &root; !node->children.empty(); node = &node->children[0]) {
    ++depth;
  }
  EXPECT_EQ(depth, platform::kMaxStreamNesting);
}

}  // namespace
}  // namespace component_stream_test
