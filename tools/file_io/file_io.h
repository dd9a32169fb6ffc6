// Reading a tool's input file and writing its output file whole, as the build-time tools do.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace tools {

// The file's bytes. Throws std::runtime_error "cannot open <path>" or "cannot read <path>".
std::string ReadFile(const std::filesystem::path& path);

// Replaces the file with `bytes`. On failure it removes what was written, since a partial
// output would look up to date to the build, and throws std::runtime_error
// "cannot write <path>".
void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes);

}  // namespace tools
