// Text for the Windows API: our strings are UTF-8, the W functions take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring Widen(std::string_view utf8);

}  // namespace platform
