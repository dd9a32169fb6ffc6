// The locale the process's environment names for its characters.
#pragma once

#include <string>

namespace platform::posix {

// As POSIX resolves LC_CTYPE: LC_ALL, else LC_CTYPE, else LANG, the first that is set and not
// empty; "C" if none is.
std::string EnvironmentLocale();

}  // namespace platform::posix
