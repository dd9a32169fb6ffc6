// Finding a resource in the table the build embeds in the executable.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/embedded_resources.h"

namespace platform {

// Resource names are compared ignoring ASCII case, as Windows does.
std::optional<std::span<const std::byte>> FindEmbeddedResource(
    std::span<const EmbeddedResource> table, std::string_view name);

}  // namespace platform
