// The reader on damaged streams: each fault is an EReadError that names it and its offset.
#include <gtest/gtest.h>

#include <string>

#include "platform/component_stream/component_stream.h"
#include "tests/component_stream/layout_resources.h"
#include "tests/component_stream/stream_bytes.h"

namespace component_stream_test {
namespace {

// One damaged stream with the fault's short name, shown when the case fails, and the exact text
// expected from the reader, offset included.
struct DamagedCase {
  const char* fault;
  std::vector<std::byte> stream;
  std::string message;  // without the leading "Invalid stream format: "
};

// Components nested `levels` deep, one in the other.
std::vector<std::byte> NestedComponents(int levels) {
  // Each level takes 4 bytes, so the component at depth n, with the root as 0, starts at 4 + 4n.
  // With one level above the bound of 64, the first component refused is at 4 + 4 * 64 = 260.
  std::vector<std::byte> stream = Bytes({"TPF0"});
  for (int level = 0; level < levels; ++level) Append(stream, {1, "A", 0, 0});
  for (int level = 0; level < levels; ++level) Append(stream, {0});
  return stream;
}

// The root's property "X" (its value tag at 9) holding Lists nested `levels` deep.
std::vector<std::byte> NestedLists(int levels) {
  // A List is a tag byte followed by its values, so each further tag opens a list inside the one
  // before, and the nth List stands at 9 + n - 1.
  std::vector<std::byte> stream = Bytes({"TPF0", 1, "A", 0, 1, "X"});
  for (int level = 0; level < levels; ++level) Append(stream, {1});
  // These zeros end the lists, innermost first; the two after them end the root's properties and
  // children. The stream is complete, so depth is its only fault.
  for (int level = 0; level < levels; ++level) Append(stream, {0});
  Append(stream, {0, 0});
  return stream;
}

// Turns the outcome into text that a test can compare. Only EReadError is caught: another
// exception type escapes and fails the test, which keeps the reader to that one error type.
std::string ReadError(const std::vector<std::byte>& stream) {
  try {
    platform::ReadComponentStream(stream);
  } catch (const platform::EReadError& error) {
    return error.what();
  }
  // Distinct from the reader's messages, so a stream wrongly accepted shows up as a mismatch
  // instead of passing unnoticed.
  return "no error";
}

// The full message is compared, so both the wording and the offset are fixed by this table and
// must change along with the reader.
TEST(DamagedComponentStream, EachFaultIsNamedWithItsOffset) {
  // Most cases are the smallest stream, "TPF0" 1 "A" 0 0 0 (class A, no name, no properties,
  // no children), damaged in one place. A property "X" of the root has its value tag at 9.
  const DamagedCase cases[] = {
      {"empty input", {}, "missing signature \"TPF0\" at offset 0"},
      {"wrong signature", Bytes({"TPF1", 1, "A", 0, 0, 0}),
       "missing signature \"TPF0\" at offset 0"},
      {"short signature", Bytes({"TPF"}), "missing signature \"TPF0\" at offset 0"},
      {"nothing after the signature", Bytes({"TPF0"}),
       "unexpected end of stream in the class name at offset 4"},
      {"class name past the end", Bytes({"TPF0", 5, "AB"}),
       "the class name of 5 bytes runs past the end of the stream (2 bytes left) at offset 4"},
      {"empty class name", Bytes({"TPF0", 0, 0, 0, 0}), "empty class name at offset 4"},
      {"no object name", Bytes({"TPF0", 1, "A"}),
       "unexpected end of stream in the object name at offset 6"},
      {"property list not ended", Bytes({"TPF0", 1, "A", 0}),
       "unexpected end of stream in the property list at offset 7"},
      {"children not ended", Bytes({"TPF0", 1, "A", 0, 0}),
       "unexpected end of stream in the list of child components at offset 8"},
      {"value missing", Bytes({"TPF0", 1, "A", 0, 1, "X"}),
       "unexpected end of stream in a value tag at offset 9"},
      {"unknown tag", Bytes({"TPF0", 1, "A", 0, 1, "X", 0x2A, 0, 0}),
       "unknown value tag 0x2a at offset 9"},
      {"Null as a value", Bytes({"TPF0", 1, "A", 0, 1, "X", 0, 0, 0}),
       "Null tag where a value was expected at offset 9"},
      {"Int32 cut short", Bytes({"TPF0", 1, "A", 0, 1, "X", 4, 1, 2}),
       "unexpected end of stream in the Int32 value at offset 10"},
      {"LString length past the end",
       Bytes({"TPF0", 1, "A", 0, 1, "X", 12, 0xFF, 0xFF, 0xFF, 0xFF}),
       "the LString value of 4294967295 bytes runs past the end of the stream (0 bytes left) "
       "at offset 10"},
      {"WString count past the end",
       Bytes({"TPF0", 1, "A", 0, 1, "X", 18, 3, 0, 0, 0, 'a', 0, 'b', 0}),
       "the WString value of 6 bytes runs past the end of the stream (4 bytes left) at offset 10"},
      {"unpaired surrogate", Bytes({"TPF0", 1, "A", 0, 1, "X", 18, 1, 0, 0, 0, 0x00, 0xD8, 0, 0}),
       "unpaired UTF-16 surrogate in the WString value at offset 14"},
      {"collection item without List", Bytes({"TPF0", 1, "A", 0, 1, "X", 14, 5, 0, 0, 0}),
       "collection item starts with tag 0x05 instead of List at offset 10"},
      {"unknown component flag", Bytes({"TPF0", 0xF8, 1, "A", 0, 0, 0}),
       "unknown component flags 0x08 at offset 4"},
      {"prefix without a component", Bytes({"TPF0", 0xF1}),
       "unexpected end of stream in the class name at offset 5"},
      {"child position not an integer", Bytes({"TPF0", 0xF2, 6, 1, "x", 1, "A", 0, 0, 0}),
       "the child position is not an integer (tag 0x06) at offset 5"},
      {"trailing bytes", Bytes({"TPF0", 1, "A", 0, 0, 0, 0x55}),
       "data after the end of the root component at offset 9"},
      {"components too deep", NestedComponents(platform::kMaxStreamNesting + 1),
       "nesting deeper than 64 levels at offset " +
           std::to_string(4 + 4 * platform::kMaxStreamNesting)},
      // The root is the first level, so the 64th List is the 65th.
      {"lists too deep", NestedLists(platform::kMaxStreamNesting),
       "nesting deeper than 64 levels at offset " +
           std::to_string(9 + platform::kMaxStreamNesting - 1)},
  };
  // Uses EXPECT, so one wrong message does not hide the results of the later cases.
  for (const DamagedCase& damaged : cases) {
    EXPECT_EQ(ReadError(damaged.stream), "Invalid stream format: " + damaged.message)
        << damaged.fault;
  }
}

// Cuts a real stream at each possible length, which reaches ends inside names, tags, values and
// lists that the table above does not name one by one.
TEST(DamagedComponentStream, EveryTruncationOfTheLayoutIsAReadError) {
  const std::span<const std::byte> layout = LayoutResources()[0].bytes;
  // The whole layout must read without error first; otherwise the failures below might come from
  // the layout itself and not from the cut.
  ASSERT_EQ(ReadError({layout.begin(), layout.end()}), "no error");
  // The full size is left out, since that is the one length that must succeed: for 273 bytes the
  // prefixes run from 0 to 272.
  for (std::size_t size = 0; size < layout.size(); ++size) {
    // The prefix is copied into a vector of exactly that size, so the reader is given no bytes
    // beyond the cut.
    const std::string message = ReadError({layout.begin(), layout.begin() + size});
    // The accepted wordings are those for a missing byte and for a length larger than what is
    // left. A missing signature counts only below 4 bytes: from 4 on the signature is whole, and
    // that message would point to a wrong cause.
    const bool names_the_end = message.find("end of stream") != std::string::npos ||
                               message.find("runs past the end") != std::string::npos ||
                               (size < 4 && message.find("missing signature") != std::string::npos);
    EXPECT_TRUE(names_the_end) << "prefix of " << size << " bytes: " << message;
  }
}

}  // namespace
}  // namespace component_stream_test
