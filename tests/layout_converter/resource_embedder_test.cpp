// The resource embedder: a table generated at build time holds the files verbatim, and names
// that a look-up could not tell apart are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/resources/embedded_resources.h"
#include "tests/layout_converter/unit1_stream_fixture.h"
#include "tools/resource_embedder/resource_source.h"

namespace layout_converter_test {

// Defined in the source that the build generates. It is declared outside the unnamed namespace
// because a name inside would be local to this file and could not link to that definition.
std::span<const platform::EmbeddedResource> EmbeddedTestResources();

namespace {

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// The length is passed on, so zero bytes inside a resource do not end the text.
std::string AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Covers three kinds of content: a binary stream with zero bytes, a text, and a file of no bytes,
// which must keep its entry in the table.
TEST(ResourceEmbedder, TheTableHoldsTheFilesVerbatimInOrder) {
  const std::span<const platform::EmbeddedResource> resources = EmbeddedTestResources();
  ASSERT_EQ(resources.size(), 3u);
  EXPECT_EQ(resources[0].name, "TFORM1");
  // The size is given because the stream holds zero bytes; without it the string would stop at the
  // first.
  EXPECT_EQ(AsText(resources[0].bytes),
            std::string(reinterpret_cast<const char*>(kUnit1Stream), sizeof kUnit1Stream));
  EXPECT_EQ(resources[1].name, "LAYOUT_TEXT");
  EXPECT_EQ(AsText(resources[1].bytes), ReadText(PENTAGON_UNIT1_LAYOUT));
  EXPECT_EQ(resources[2].name, "EMPTY");
  EXPECT_TRUE(resources[2].bytes.empty());
}

TEST(ResourceEmbedder, RefusesNamesItCannotEmbed) {
  using resource_embedder::GenerateResourceSource;
  using resource_embedder::Resource;
  // A resource that is accepted, as the last check shows, so the first three refusals can come
  // only from the name for the table: one ends in ::, one starts with a digit, one has a hyphen.
  const std::vector<Resource> one{{"TFORM1", {}}};
  EXPECT_THROW(GenerateResourceSource("platform::", one), std::invalid_argument);
  EXPECT_THROW(GenerateResourceSource("1st::Resources", one), std::invalid_argument);
  EXPECT_THROW(GenerateResourceSource("a-b", one), std::invalid_argument);
  // The two names differ only in case, and that counts as the same name.
  EXPECT_THROW(GenerateResourceSource("Resources", {{"TFORM1", {}}, {"tForm1", {}}}),
               std::invalid_argument);
  EXPECT_THROW(GenerateResourceSource("Resources", {{"MAIN\"ICON", {}}}), std::invalid_argument);
  EXPECT_NO_THROW(GenerateResourceSource("a::b::Resources", one));
}

}  // namespace
}  // namespace layout_converter_test
