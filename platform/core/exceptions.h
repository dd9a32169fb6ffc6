// The class library's exceptions and the switch that decides whether a form needs its layout.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a form's layout resource is missing and RequireDerivedFormResource is set.
class EResNotFound : public std::runtime_error {
 public:
  explicit EResNotFound(std::string_view class_name);
};

// When true, a form without a layout resource of its class cannot be constructed.
extern bool RequireDerivedFormResource;
