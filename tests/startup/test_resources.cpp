/*
 * Filters the entry named TFORM1 out of the program's resources and hands out the rest.
 */
#include "tests/startup/test_resources.h"

#include "platform/core/published.h"

namespace testing_support {

std::span<const platform::EmbeddedResource> ResourcesWithoutLayout() {
  // Static, because the returned span refers to the vector's storage after the call.
  static const std::vector<platform::EmbeddedResource> table = [] {
    std::vector<platform::EmbeddedResource> rest;
    for (const platform::EmbeddedResource& resource : ProgramTestResources()) {
      if (!SameIdentifier(resource.name, "TFORM1")) rest.push_back(resource);
    }
    return rest;
  }();
  return table;
}

}  // namespace testing_support
