// The environment a test gives a child process: this process's own, with some variables set
// or removed.
#pragma once

#include <unistd.h>  // environ

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The name of a variable given as "NAME=value" or as "NAME".
inline std::string_view VariableName(std::string_view variable) {
  return variable.substr(0, variable.find('='));
}

// This process's environment with `changes` made: "NAME=value" sets a variable, "NAME" removes
// it.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::none_of(changes.begin(), changes.end(), [&](const std::string& change) {
          return VariableName(change) == VariableName(*variable);
        })) {
      environment.emplace_back(*variable);
    }
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

}  // namespace test_support
