// layout-converter: writes the binary component stream of a layout from its text form.
//
//   layout-converter <layout.lfm> <stream file>
//
// Faults in the text are reported as "<layout.lfm>:<line>: <what>"; the exit status is then 1
// and no stream file is written.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/layout_converter/layout_parser.h"
#include "tools/layout_converter/stream_writer.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot open ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  return std::move(text).str();
}

void WriteFile(const char* path, const std::vector<std::byte>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::remove(path);  // a partial stream would look up to date to the build
    throw std::runtime_error(std::string("cannot write ") + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layout-converter <layout.lfm> <stream file>\n";
    return 2;
  }
  try {
    const layout_converter::Object layout = layout_converter::ParseLayoutText(ReadFile(argv[1]));
    WriteFile(argv[2], layout_converter::WriteComponentStream(layout));
  } catch (const layout_converter::LayoutTextError& error) {
    std::cerr << argv[1] << ':' << error.Line() << ": " << error.what() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "layout-converter: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
