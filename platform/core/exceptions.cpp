/*
 * Composes the message for a missing form layout and defines the switch, initially false, that
 * ReadFormLayout consults before throwing.
 */
#include "platform/core/exceptions.h"

bool RequireDerivedFormResource = false;

EResNotFound::EResNotFound(std::string_view class_name)
    : std::runtime_error("Form resource " + std::string(class_name) +
                         " not found. For resourceless forms CreateNew constructor must be used. "
                         "See the global variable RequireDerivedFormResource.") {}
