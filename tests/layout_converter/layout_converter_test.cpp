// The layout converter: the program's layout against bytes derived by hand, the encoding of
// each kind of value, and faults in the text reported with their line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layout_converter/unit1_stream_fixture.h"
#include "tools/layout_converter/layout_parser.h"
#include "tools/layout_converter/stream_writer.h"

namespace layout_converter_test {
namespace {

using layout_converter::LayoutTextError;
using layout_converter::ParseLayoutText;
using layout_converter::WriteComponentStream;

// The fixture is an array of single bytes without a closing zero, so sizeof is exactly the
// stream's length.
std::vector<std::byte> Unit1Stream() {
  const auto* begin = reinterpret_cast<const std::byte*>(kUnit1Stream);
  return {begin, begin + sizeof kUnit1Stream};
}

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, which then fails the caller's comparison.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
  const std::string text = ReadText(path);
  const auto* begin = reinterpret_cast<const std::byte*>(text.data());
  return {begin, begin + text.size()};
}

// Takes int so that a case can mix tags, characters and values above 127 in one list; each is cut
// to its low 8 bits.
std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> bytes;
  for (const int value : values) bytes.push_back(static_cast<std::byte>(value));
  return bytes;
}

void AppendText(std::vector<std::byte>& bytes, const std::string& text) {
  for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
}

// Runs the parser and the writer together. The expected bytes do not come from either, so a
// mistake that both share still shows.
TEST(LayoutConverter, WritesTheProgramLayoutAsDerivedByHand) {
  const layout_converter::Object layout = ParseLayoutText(ReadText(PENTAGON_UNIT1_LAYOUT));
  EXPECT_EQ(WriteComponentStream(layout), Unit1Stream());
}

// Compares the file made during the build with the same bytes, so it also covers the tool's own
// reading and writing of files.
TEST(LayoutConverter, TheBuildEmbedsTheToolsOutput) {
  EXPECT_EQ(ReadBytes(PENTAGON_LAYOUT_STREAM), Unit1Stream());
}

TEST(LayoutConverter, EncodesEachValueInTheSmallestForm) {
  struct EncodingCase {
    std::string text;
    std::vector<std::byte> encoded;
  };
  // One character more than a one-byte length can count. Tag 6 goes up to 255 characters; 256 need
  // tag 12 with a four-byte length, lowest byte first: 0x00, 0x01, 0x00, 0x00.
  const std::string long_text(256, 'x');
  std::vector<std::byte> as_string = Bytes({6, 255});
  AppendText(as_string, long_text.substr(1));
  std::vector<std::byte> as_lstring = Bytes({12, 0x00, 0x01, 0x00, 0x00});
  AppendText(as_lstring, long_text);

  // The integers stand on both sides of each change of size: 127 fits in one byte, 128 takes two.
  // -129 is 0xFF7F, stored as 0x7F, 0xFF. 2147483648 is one above the largest 32-bit integer, so
  // it takes tag 19 and eight bytes. A string's length counts encoded bytes, which is why #233 has
  // length 2.
  const EncodingCase cases[] = {
      {"-128", Bytes({2, 0x80})},
      {"127", Bytes({2, 0x7F})},
      {"128", Bytes({3, 0x80, 0x00})},
      {"-129", Bytes({3, 0x7F, 0xFF})},
      {"32767", Bytes({3, 0xFF, 0x7F})},
      {"32768", Bytes({4, 0x00, 0x80, 0x00, 0x00})},
      {"-32769", Bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
      {"2147483648", Bytes({19, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00})},
      {"''", Bytes({6, 0})},
      {"'it''s'", Bytes({6, 4, 'i', 't', '\'', 's'})},
      {"'a'#13#10'b'", Bytes({6, 4, 'a', 13, 10, 'b'})},
      {"#233", Bytes({6, 2, 0xC3, 0xA9})},  // UTF-8 of U+00E9
      {"'" + long_text.substr(1) + "'", as_string},
      {"'" + long_text + "'", as_lstring},
      {"True", Bytes({9})},
      {"false", Bytes({8})},
      {"FractalClick", Bytes({7, 12, 'F', 'r', 'a', 'c', 't', 'a', 'l', 'C', 'l', 'i', 'c', 'k'})},
  };
  for (const EncodingCase& encoding : cases) {
    SCOPED_TRACE(encoding.text.substr(0, 20));
    // The parser accepts only a whole object, so each value is put in the smallest one that can
    // hold it.
    const layout_converter::Object object =
        ParseLayoutText("object A: B\n  P = " + encoding.text + "\nend\n");
    ASSERT_EQ(object.properties.size(), 1u);
    std::vector<std::byte> written;
    // Writes the tag and the value without the property's name, so the expected bytes start at the
    // tag.
    layout_converter::WriteValue(object.properties[0].value, written);
    EXPECT_EQ(written, encoding.encoded);
  }
}

std::string Nested(int levels) {
  std::string text;
  for (int level = 0; level < levels; ++level) text += "object A: B\n";
  for (int level = 0; level < levels; ++level) text += "end\n";
  return text;
}

TEST(LayoutConverter, ReportsFaultsInTheTextWithTheirLine) {
  struct FaultCase {
    std::string text;
    int line;
    std::string message;
  };
  const FaultCase cases[] = {
      {"", 1, "expected 'object', found the end of the text"},
      {"object A B\nend\n", 1, "expected ':' after the object name, found 'B'"},
      {"object A: B\n  P 1\nend\n", 2, "expected '=' after the property name, found '1'"},
      {"object A: B\n  P = 'abc\nend\n", 2, "unterminated string"},
      {"object A: B\n  P = =\nend\n", 2, "expected a value, found '='"},
      {"object A: B\n  P = ;\nend\n", 2, "unexpected character ';'"},
      {"object A: B\n  P = -x\nend\n", 2, "expected digits after '-'"},
      {"object A: B\n  P = 12px\nend\n", 2, "malformed number 12p"},
      {"object A: B\n  P = 9223372036854775808\nend\n", 2,
       "integer 9223372036854775808 is out of range"},
      {"object A: B\n  P = #1114112\nend\n", 2, "#1114112 is not a character code"},
      {"object A: B\n  P = #\nend\n", 2, "expected a character code after '#'"},
      {"object A: B\n  object C: D\n  end\n  P = 1\nend\n", 4,
       "property P of A after a child object"},
      {"object A: B\n  P = 1\n", 3, "missing 'end' of object A (opened on line 1)"},
      {"object A: B\nend\nend\n", 3, "expected the end of the text, found 'end'"},
      {Nested(layout_converter::kMaxObjectNesting + 1), 65, "objects nested deeper than 64 levels"},
  };
  for (const FaultCase& fault : cases) {
    SCOPED_TRACE(fault.text);
    try {
      ParseLayoutText(fault.text);
      // Without this, a text accepted by mistake would pass unnoticed. It does not end the test,
      // so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const LayoutTextError& error) {
      EXPECT_EQ(error.Line(), fault.line);
      EXPECT_EQ(error.what(), fault.message);
    }
  }
}

TEST(LayoutConverter, TheToolNamesFileAndLineAndWritesNothing) {
  const std::filesystem::path work_dir = PENTAGON_TEST_WORK_DIR;
  const std::filesystem::path bad_layout = work_dir / "bad.layout";
  const std::filesystem::path output = work_dir / "bad_layout.bin";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // tool runs.
  std::ofstream(bad_layout) << "object A: B\n  P 1\nend\n";
  // Removes what an earlier run may have left, so that the last check speaks of this run alone. A
  // file that does not exist is no error here.
  std::filesystem::remove(output);

  // The quotes let the paths hold spaces, though not a single quote. popen passes on only standard
  // output, so 2>&1 adds the error messages to it.
  const std::string command = "'" + std::string(PENTAGON_LAYOUT_CONVERTER) + "' '" +
                              bad_layout.string() + "' '" + output.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string diagnostics;
  // c is an int so that EOF stays distinct from the byte 0xFF. Reading to the end before pclose
  // lets the tool finish writing.
  for (int c; (c = std::fgetc(pipe)) != EOF;) diagnostics.push_back(static_cast<char>(c));
  const int status = pclose(pipe);

  // pclose returns a wait status, and the exit code in it has a meaning only if the tool exited by
  // itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(diagnostics,
            bad_layout.string() + ":2: expected '=' after the property name, found '1'\n");
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace layout_converter_test
