#include "platform/resources/resource_table.h"

#include <algorithm>

namespace platform {
namespace {

char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ToUpperAscii, ToUpperAscii);
}

}  // namespace

std::optional<std::span<const std::byte>> FindEmbeddedResource(
    std::span<const EmbeddedResource> table, std::string_view name) {
  for (const EmbeddedResource& resource : table) {
    if (EqualIgnoringCase(resource.name, name)) return resource.bytes;
  }
  return std::nullopt;
}

}  // namespace platform
