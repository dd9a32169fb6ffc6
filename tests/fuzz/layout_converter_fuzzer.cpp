// libFuzzer target: the text form of a layout through the layout converter, its stream read
// back by the program's stream reader and compared with what the converter parsed.
//
// Text the converter refuses (LayoutTextError, a name too long for the stream) is fine; a
// stream it writes that the reader refuses, or reads as anything other than the parsed
// layout, is a finding, as are crashes, sanitizer reports and hangs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/component_stream/component_stream.h"
#include "tools/layout_converter/layout_parser.h"
#include "tools/layout_converter/stream_writer.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

bool SameValue(const layout_converter::Value& written, const platform::StreamValue& read) {
  if (const auto* integer = std::get_if<std::int64_t>(&written)) {
    const auto* got = std::get_if<std::int64_t>(&read.data);
    return got != nullptr && *got == *integer;
  }
  if (const auto* text = std::get_if<std::string>(&written)) {
    const auto* got = std::get_if<platform::StreamString>(&read.data);
    return got != nullptr && got->text == *text;
  }
  if (const auto* ident = std::get_if<layout_converter::Identifier>(&written)) {
    const auto* got = std::get_if<platform::StreamIdent>(&read.data);
    return got != nullptr && got->name == ident->name;
  }
  const auto* got = std::get_if<bool>(&read.data);
  return got != nullptr && *got == std::get<bool>(written);
}

void Compare(const layout_converter::Object& written, const platform::StreamComponent& read) {
  if (read.class_name != written.class_name || read.name != written.name || read.flags != 0) {
    Finding("object " + written.name + ": " + written.class_name + " read back as " + read.name +
            ": " + read.class_name);
  }
  if (read.properties.size() != written.properties.size()) {
    Finding("object " + written.name + ": property count differs");
  }
  for (std::size_t i = 0; i < written.properties.size(); ++i) {
    const auto& property = written.properties[i];
    if (read.properties[i].name != property.name ||
        !SameValue(property.value, read.properties[i].value)) {
      Finding("object " + written.name + ": property " + property.name + " differs");
    }
  }
  if (read.children.size() != written.children.size()) {
    Finding("object " + written.name + ": child count differs");
  }
  for (std::size_t i = 0; i < written.children.size(); ++i) {
    Compare(written.children[i], read.children[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  layout_converter::Object layout;
  std::vector<std::byte> stream;
  try {
    layout = layout_converter::ParseLayoutText(text);
    stream = layout_converter::WriteComponentStream(layout);
  } catch (const layout_converter::LayoutTextError&) {
    return 0;
  } catch (const std::invalid_argument&) {
    return 0;  // a name too long for the stream
  }
  try {
    Compare(layout, platform::ReadComponentStream(stream));
  } catch (const platform::EReadError& error) {
    Finding(std::string("the reader refuses the converter's stream: ") + error.what());
  }
  return 0;
}
