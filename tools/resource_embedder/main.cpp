// resource-embedder: writes the C++ source of a resource table holding files verbatim.
//
//   resource-embedder <output.cpp> <qualified function name> <NAME> <file> [<NAME> <file>...]
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/resource_embedder/resource_source.h"

namespace {

std::vector<std::byte> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const std::vector<char> chars{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  std::vector<std::byte> bytes(chars.size());
  std::ranges::transform(chars, bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
  return bytes;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::remove(path.c_str());  // a partial table would look up to date to the build
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc % 2 == 0) {
    std::cerr << "usage: resource-embedder <output.cpp> <qualified function name> "
                 "<NAME> <file> [<NAME> <file>...]\n";
    return 2;
  }
  try {
    std::vector<resource_embedder::Resource> resources;
    for (int i = 3; i + 1 < argc; i += 2) resources.push_back({argv[i], ReadFile(argv[i + 1])});
    WriteFile(argv[1], resource_embedder::GenerateResourceSource(argv[2], resources));
  } catch (const std::exception& error) {
    std::cerr << "resource-embedder: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
