// resource-embedder: writes the C++ source of a resource table holding files verbatim.
//
//   resource-embedder <output.cpp> <qualified function name> <NAME> <file> [<NAME> <file>...]
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "tools/file_io/file_io.h"
#include "tools/resource_embedder/resource_source.h"

namespace {

// The span only views the local string, so the bytes are copied into the returned vector before
// that string is destroyed.
std::vector<std::byte> ReadBytes(const char* path) {
  const std::string file = tools::ReadFile(path);
  const auto bytes = std::as_bytes(std::span(file));
  return {bytes.begin(), bytes.end()};
}

}  // namespace

int main(int argc, char** argv) {
  // The program name, output and function name make three, and each resource adds two, so a valid
  // argc is odd and at least 5.
  if (argc < 5 || argc % 2 == 0) {
    std::cerr << "usage: resource-embedder <output.cpp> <qualified function name> "
                 "<NAME> <file> [<NAME> <file>...]\n";
    return 2;
  }
  try {
    std::vector<resource_embedder::Resource> resources;
    for (int i = 3; i + 1 < argc; i += 2) resources.push_back({argv[i], ReadBytes(argv[i + 1])});
    // All files are read and the source generated before the output is written, so a failure in
    // either step leaves an existing output untouched.
    const std::string source = resource_embedder::GenerateResourceSource(argv[2], resources);
    tools::WriteFile(argv[1], std::as_bytes(std::span(source)));
  } catch (const std::exception& error) {
    std::cerr << "resource-embedder: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
