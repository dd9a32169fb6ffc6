// Generates the C++ source of a resource table: each file's bytes as a constant array, and a
// function returning the table of them (platform/resources/embedded_resources.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace resource_embedder {

struct Resource {
  std::string name;
  std::vector<std::byte> bytes;
};

// `function` is a qualified name such as platform::ProgramResources; the generated file
// defines it as `std::span<const platform::EmbeddedResource> function()`. Throws
// std::invalid_argument for a function name that is no C++ name, a resource name other than
// letters, digits and '_', or two names that differ only in case (look-ups ignore case).
std::string GenerateResourceSource(std::string_view function,
                                   const std::vector<Resource>& resources);

}  // namespace resource_embedder
