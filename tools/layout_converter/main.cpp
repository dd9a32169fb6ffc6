// layout-converter: writes the binary component stream of a layout from its text form.
//
//   layout-converter <layout file> <stream file>
//
// Faults in the text are reported as "<layout file>:<line>: <what>"; the exit status is then 1
// and no stream file is written.
#include <exception>
#include <iostream>
#include <string>

#include "tools/file_io/file_io.h"
#include "tools/layout_converter/layout_parser.h"
#include "tools/layout_converter/stream_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layout-converter <layout file> <stream file>\n";
    return 2;
  }
  try {
    const layout_converter::Object layout =
        layout_converter::ParseLayoutText(tools::ReadFile(argv[1]));
    tools::WriteFile(argv[2], layout_converter::WriteComponentStream(layout));
  } catch (const layout_converter::LayoutTextError& error) {
    std::cerr << argv[1] << ':' << error.Line() << ": " << error.what() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "layout-converter: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
