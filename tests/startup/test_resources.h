// The resources the tests start the program with.
#pragma once

#include <span>
#include <vector>

#include "platform/resources/embedded_resources.h"
#include "platform/resources/resource_table.h"

namespace testing_support {

// The program's own resources, embedded for the test as the build embeds them for the program.
std::span<const platform::EmbeddedResource> ProgramTestResources();

// The same without the layout TFORM1.
std::span<const platform::EmbeddedResource> ResourcesWithoutLayout();

}  // namespace testing_support
