# Warnings, sanitizers and the floating-point rules every target of the project shares.

# The figure depends on every arithmetic step being rounded as written: nothing may
# re-associate, contract or approximate floating-point operations.
foreach(flags_var CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO
        CMAKE_CXX_FLAGS_DEBUG CMAKE_CXX_FLAGS_MINSIZEREL)
  if("${${flags_var}}" MATCHES "fast-math|-Ofast|unsafe-math|associative-math|reciprocal-math")
    message(FATAL_ERROR "${flags_var} holds a flag that changes floating-point results: ${${flags_var}}")
  endif()
endforeach()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                    -ffp-contract=off -fno-fast-math)
# GCC 12 warns falsely about memcpy overlap in std::string's operator+ when optimising
# (GCC bug 105329); the warning is wrong there and nowhere else useful to us.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(PENTAGON_FRACTAL_WERROR)
  add_compile_options(-Werror)
endif()
if(PENTAGON_FRACTAL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
