// The resource table that the build embeds in an executable (see cmake/resources.cmake).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

struct EmbeddedResource {
  std::string_view name;
  std::span<const std::byte> bytes;
};

// The resources of this executable, defined by the file the build generates for it.
std::span<const EmbeddedResource> ProgramResources();

}  // namespace platform
