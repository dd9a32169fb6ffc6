// The resource table generated for this test: TFORM1, the program's layout stream.
#pragma once

#include <span>

#include "platform/resources/embedded_resources.h"

namespace component_stream_test {

std::span<const platform::EmbeddedResource> LayoutResources();

}  // namespace component_stream_test
