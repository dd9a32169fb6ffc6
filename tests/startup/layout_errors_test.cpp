// Damaged and mismatched layouts: each stops start-up with a clear error before any window
// is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/startup/program_fixture.h"
#include "tests/startup/test_resources.h"

namespace {

using Bytes = std::vector<std::byte>;

// Returns a copy of the program's real layout, so that each case damages its own bytes.
Bytes RealLayout() {
  const auto layout =
      platform::FindEmbeddedResource(testing_support::ProgramTestResources(), "TFORM1");
  return Bytes(layout->begin(), layout->end());
}

// A shortstring is one length byte followed by the characters, with no terminator: "Left" gives
// five bytes, 4 and then the letters. The length has to fit in that byte, so `text` may have at
// most 255 characters.
Bytes ShortString(std::string_view text) {
  Bytes bytes{static_cast<std::byte>(text.size())};
  for (char c : text) bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

// The offset of the `occurrence`-th shortstring `text` (its length byte).
std::size_t FindShortString(const Bytes& bytes, std::string_view text, int occurrence = 1) {
  // The length byte is part of what is searched for, which keeps a name from matching the tail of
  // a longer one: "Width" is not found inside "ClientWidth", where the byte before it is 't' and
  // not 5.
  const Bytes needle = ShortString(text);
  auto at = bytes.begin();
  for (int i = 0; i < occurrence; ++i) {
    // Steps off the match just found, or the search would return it again. Occurrences count from
    // 1.
    if (i > 0) ++at;
    at = std::search(at, bytes.end(), needle.begin(), needle.end());
    // A name that is not there throws instead of returning the end, so a case cannot go on with an
    // undamaged layout or a meaningless offset.
    if (at == bytes.end()) throw std::logic_error("no shortstring " + std::string(text));
  }
  return static_cast<std::size_t>(at - bytes.begin());
}

// Replaces bytes [offset, offset + length) with `replacement`.
Bytes Splice(Bytes bytes, std::size_t offset, std::size_t length, const Bytes& replacement) {
  // `bytes` is a copy, so the caller's layout stays intact. The range must lie within it. A length
  // of 0 makes this a plain insertion.
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), replacement.begin(),
               replacement.end());
  return bytes;
}

// The extra byte replaced is the old length byte; ShortString brings the new one. The names may
// therefore differ in length, and what follows shifts by the difference.
Bytes Rename(const Bytes& bytes, std::string_view from, std::string_view to, int occurrence = 1) {
  return Splice(bytes, FindShortString(bytes, from, occurrence), from.size() + 1, ShortString(to));
}

// Gives the `occurrence`-th property `name` the Int32 value `value`.
Bytes SetInteger(const Bytes& bytes, std::string_view name, std::int32_t value,
                 int occurrence = 1) {
  // The value's tag comes right after the name: for "Left" it is 5 bytes past the length byte that
  // FindShortString finds.
  const std::size_t tag = FindShortString(bytes, name, occurrence) + 1 + name.size();
  // Only tag 2 is told apart; any other is taken to have a two-byte value. The property must
  // therefore be stored as an Int8 or Int16 in the real layout.
  const std::size_t payload = std::to_integer<int>(bytes.at(tag)) == 2 ? 1 : 2;  // Int8, Int16
  Bytes int32{std::byte{4}};
  // Lowest byte first. The cast to unsigned makes the shift well defined for negative values, and
  // the cast to a byte keeps the low 8 bits: -32769 is 0xFFFF7FFF and is written as FF 7F FF FF.
  for (int shift = 0; shift < 32; shift += 8) {
    int32.push_back(static_cast<std::byte>(static_cast<std::uint32_t>(value) >> shift));
  }
  return Splice(bytes, tag, 1 + payload, int32);
}

// A button "Inner" with no properties and no children, as a component of the stream.
Bytes InnerButton() {
  Bytes component = ShortString("TButton");
  const Bytes name = ShortString("Inner");
  component.insert(component.end(), name.begin(), name.end());
  // The first 0 ends the empty list of properties, the second the empty list of children.
  component.insert(component.end(), {std::byte{0}, std::byte{0}});
  return component;
}

// Inserts `child` at `children`, where a component's list of children begins, as its first.
Bytes NestFirstChild(const Bytes& bytes, std::size_t children, const Bytes& child) {
  // Nothing is removed, so the children already there, or the 0 that ends the list, follow the new
  // child.
  return Splice(bytes, children, 0, child);
}

// One kind of damage and the error it must cause. `where` is given the damaged bytes, not the real
// ones, because a replacement of another length moves the offsets after it.
struct LayoutCase {
  std::string name;
  std::function<Bytes(const Bytes&)> damage;
  std::string what;                                        // the message must say this ...
  std::function<std::size_t(const Bytes& damaged)> where;  // ... and name this offset
};

// The form's component starts after the signature.
constexpr std::size_t kRoot = 4;

std::vector<LayoutCase> Cases() {
  const std::size_t end = RealLayout().size();
  // The lambda returned outlives this function, so it captures by copy. The copied `text` is only
  // a view, which stays valid because the cases pass string literals.
  const auto offset_of = [](std::string_view text, int occurrence = 1) {
    return [=](const Bytes& d) { return FindShortString(d, text, occurrence); };
  };
  // For Left, Top, Width and Height, the occurrence numbers 2 and 3 pick the button Fractal and
  // PaintBox1, in stream order. Some values would look valid if cut to 16 bits before the range
  // check: 65536 would become 0, 70000 would become 4464 and 40000 would become -25536.
  return {
      {"missing signature", [](const Bytes& b) { return Splice(b, 0, 4, ShortString("TPF")); },
       "signature", [](const Bytes&) { return std::size_t{0}; }},
      {"truncated in a property name",
       [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 30); }, "past the end",
       [](const Bytes&) { return std::size_t{25}; }},
      {"truncated before the last end marker",
       [end](const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<long>(end - 1)); },
       "unexpected end of stream", [end](const Bytes&) { return end - 1; }},
      {"unknown value tag",
       [](const Bytes& b) {
         // Five bytes past the length byte of "Left" is its value tag. Only the tag changes, so
         // the offsets stay as they were.
         return Splice(b, FindShortString(b, "Left") + 5, 1, {std::byte{0x2A}});
       },
       "unknown value tag 0x2a", [](const Bytes& d) { return FindShortString(d, "Left") + 5; }},
      {"unknown class", [](const Bytes& b) { return Rename(b, "TButton", "TBotton"); },
       "unknown class \"TBotton\"", offset_of("TBotton")},
      {"unknown property", [](const Bytes& b) { return Rename(b, "Caption", "Captain", 2); },
       "unknown property \"Captain\"", offset_of("Captain")},
      {"unknown event handler",
       [](const Bytes& b) { return Rename(b, "FractalClick", "FractalClock"); },
       "\"FractalClock\" is not published", offset_of("OnClick")},
      {"handler that is no event handler",
       [](const Bytes& b) { return Rename(b, "FractalClick", "Draw_Star"); },
       "\"Draw_Star\" is not an event handler", offset_of("OnClick")},
      {"value of the wrong kind",
       [](const Bytes& b) {
         // Nine bytes, the length byte and eight letters, lead to the tag. The tag and its
         // one-byte value give way to a string value "x": tag 6, length 1 and the letter.
         return Splice(b, FindShortString(b, "TabOrder") + 9, 2,
                       {std::byte{6}, std::byte{1}, std::byte{'x'}});
       },
       "Fractal.TabOrder: an integer was expected", offset_of("TabOrder")},
      {"layout of another class", [](const Bytes& b) { return Rename(b, "TForm1", "TForm2"); },
       "not TForm1", [](const Bytes&) { return std::size_t{4}; }},
      {"field of another class", [](const Bytes& b) { return Rename(b, "TPaintBox", "TButton"); },
       "field PaintBox1 is a TPaintBox, not a TButton", offset_of("TButton", 2)},
      {"duplicate name", [](const Bytes& b) { return Rename(b, "PaintBox1", "Fractal"); },
       "duplicate component name \"Fractal\"", offset_of("TPaintBox")},
      {"no PaintBox1", [](const Bytes& b) { return Rename(b, "PaintBox1", "PaintBox2"); },
       "field PaintBox1 of TForm1 is not in the layout", [](const Bytes&) { return kRoot; }},
      {"no Fractal", [](const Bytes& b) { return Rename(b, "Fractal", "Fractal2"); },
       "field Fractal of TForm1 is not in the layout", [](const Bytes&) { return kRoot; }},
      // Fractal's list of children is the 0 byte just before the paint box's class name.
      {"button in a button",
       [](const Bytes& b) {
         // The new button goes in before that 0 byte, which then ends a list of one child.
         return NestFirstChild(b, FindShortString(b, "TPaintBox") - 1, InnerButton());
       },
       "Inner cannot be placed in Fractal: a TButton takes no child controls",
       offset_of("TButton", 2)},
      // The paint box's children come just before the end of the form's.
      {"button in the paint box",
       [end](const Bytes& b) { return NestFirstChild(b, end - 2, InnerButton()); },
       "Inner cannot be placed in PaintBox1: a TPaintBox takes no child controls",
       offset_of("TButton", 2)},
      {"Left = 2147483647", [](const Bytes& b) { return SetInteger(b, "Left", 2147483647); },
       "Form1.Left: the position 2147483647 is outside -32768 to 32767", offset_of("Left")},
      {"button Left = 40000", [](const Bytes& b) { return SetInteger(b, "Left", 40000, 2); },
       "Fractal.Left: the position 40000 is outside -32768 to 32767", offset_of("Left", 2)},
      {"Top = -32769", [](const Bytes& b) { return SetInteger(b, "Top", -32769, 3); },
       "PaintBox1.Top: the position -32769 is outside -32768 to 32767", offset_of("Top", 3)},
      {"ClientWidth = 65536", [](const Bytes& b) { return SetInteger(b, "ClientWidth", 65536); },
       "Form1.ClientWidth: the size 65536 is outside 0 to 32767", offset_of("ClientWidth")},
      {"ClientWidth = 70000", [](const Bytes& b) { return SetInteger(b, "ClientWidth", 70000); },
       "Form1.ClientWidth: the size 70000 is outside 0 to 32767", offset_of("ClientWidth")},
      {"ClientHeight = 32768", [](const Bytes& b) { return SetInteger(b, "ClientHeight", 32768); },
       "Form1.ClientHeight: the size 32768 is outside 0 to 32767", offset_of("ClientHeight")},
      {"Width = -1", [](const Bytes& b) { return SetInteger(b, "Width", -1, 2); },
       "Fractal.Width: the size -1 is outside 0 to 32767", offset_of("Width", 2)},
      {"Height = 32768", [](const Bytes& b) { return SetInteger(b, "Height", 32768, 3); },
       "PaintBox1.Height: the size 32768 is outside 0 to 32767", offset_of("Height", 3)},
  };
}

TEST(LayoutErrors, EachStopsStartUpWithWhatAndWhere) {
  // The checks are EXPECTs, so a case that fails does not keep the later ones from running.
  for (const LayoutCase& c : Cases()) {
    // The case is named in each message rather than with SCOPED_TRACE, whose per-thread trace
    // starts a watcher thread on Windows that Wine 8 now and then crashes on at process exit.
    const Bytes damaged = c.damage(RealLayout());
    // Only the layout is damaged; the icon is present but empty.
    const std::vector<platform::EmbeddedResource> resources{{"TFORM1", damaged}, {"MAINICON", {}}};
    bool loop_ran = false;
    // The callback does nothing but record that it was called, so the flag shows whether start-up
    // got as far as running it.
    const auto run = testing_support::RunProgram(
        resources, {[&](platform::HeadlessBackend&) { loop_ran = true; }});
    EXPECT_EQ(run.exit_status, 1) << c.name;
    EXPECT_NE(run.errors.find(c.what), std::string::npos) << c.name << ": " << run.errors;
    // Computed from the damaged bytes, the same ones the program reads, so both count offsets in
    // the same stream.
    const std::string at = " at offset " + std::to_string(c.where(damaged));
    EXPECT_NE(run.errors.find(at), std::string::npos)
        << c.name << ": " << run.errors << "expected" << at;
    EXPECT_FALSE(loop_ran) << c.name << ": no window may be shown from a damaged layout";
  }
}

}  // namespace
