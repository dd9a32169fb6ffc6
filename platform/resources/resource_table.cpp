/*
 * Scans the table in order, so the first of several matching names wins; a resource without bytes
 * still differs from nullopt.
 */
#include "platform/resources/resource_table.h"

#include "platform/ascii_case.h"

namespace platform {
std::optional<std::span<const std::byte>> FindEmbeddedResource(
    std::span<const EmbeddedResource> table, std::string_view name) {
  for (const EmbeddedResource& resource : table) {
    if (EqualIgnoringAsciiCase(resource.name, name)) return resource.bytes;
  }
  return std::nullopt;
}

}  // namespace platform
