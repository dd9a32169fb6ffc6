/*
 * Reads the environment anew on each call and takes the first variable of three that holds text.
 */
#include "platform/posix/environment_locale.h"

#include <cstdlib>

namespace platform::posix {

std::string EnvironmentLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace platform::posix
