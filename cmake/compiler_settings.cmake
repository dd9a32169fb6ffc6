# The compiler rules every target of the project follows: warnings, sanitizers and the
# floating-point rules. They are the INTERFACE target project_options, which each target links
# PRIVATE; nothing is set for the directory, so third-party code (GoogleTest in a cross build,
# windres) keeps its own flags. PENTAGON_SOURCE_ROOT is the project's root, where every include
# starts ("platform/core/form.h"), also when cmake/host_tools includes this file.

include_guard(GLOBAL)

get_filename_component(PENTAGON_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# The figure depends on every arithmetic step being rounded as written: nothing may
# re-associate, contract or approximate floating-point operations.
foreach(flags_var CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO
        CMAKE_CXX_FLAGS_DEBUG CMAKE_CXX_FLAGS_MINSIZEREL)
  if("${${flags_var}}" MATCHES "fast-math|-Ofast|unsafe-math|associative-math|reciprocal-math")
    message(FATAL_ERROR "${flags_var} holds a flag that changes floating-point results: ${${flags_var}}")
  endif()
endforeach()

add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -ffp-contract=off -fno-fast-math)
# GCC 12 warns falsely about memcpy overlap in std::string's operator+ when optimising
# (GCC bug 105329); the warning is wrong there and nowhere else useful to us.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(project_options INTERFACE -Wno-restrict)
endif()
if(PENTAGON_FRACTAL_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()
if(PENTAGON_FRACTAL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PENTAGON_FRACTAL_FUZZ needs clang, not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  # Coverage for libFuzzer in everything the targets run; the targets link libFuzzer itself.
  # The sanitizers come with it, below.
  target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(PENTAGON_FRACTAL_SANITIZE OR PENTAGON_FRACTAL_FUZZ)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
# Linux builds are hardened as Debian builds its packages: stack protector, stack clash
# protection, a position-independent executable, read-only relocations bound at start, and
# the checked variants of the C library's string and memory functions where the optimiser
# can see the sizes (they need optimisation; under the sanitizers their interceptors do the
# checking). None of these changes a floating-point result.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_compile_options(project_options INTERFACE
    -fstack-protector-strong -fstack-clash-protection)
  if(NOT PENTAGON_FRACTAL_SANITIZE AND NOT PENTAGON_FRACTAL_FUZZ)
    target_compile_options(project_options INTERFACE
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  # -fPIE rather than CMake's POSITION_INDEPENDENT_CODE, which compiles static libraries
  # with -fPIC: their global functions could then not be inlined, as if they might be
  # interposed.
  target_compile_options(project_options INTERFACE -fPIE)
  # Binding every symbol at start (-z now) costs the start-up nothing measurable
  # (bench/x11/x11-program-benchmark).
  target_link_options(project_options INTERFACE -pie -Wl,-z,relro -Wl,-z,now)
endif()
# The Windows build has stack protection too, checked by GCC's libssp, which the static link
# takes in (no libssp-0.dll); it costs a press nothing measurable (bench/win32). DYNAMIC_BASE
# and NX_COMPAT come with the program's link options (app/CMakeLists.txt).
if(WIN32)
  target_compile_options(project_options INTERFACE -fstack-protector-strong)
  target_link_options(project_options INTERFACE -fstack-protector-strong)
endif()
# On 32-bit Windows a member function pops its stack arguments itself (thiscall) and a free or
# static one leaves them to the caller, but GCC's identical code folding (-fipa-icf, on from -O2;
# seen with GCC 12) ignores the difference: it made TComponent's empty ComponentRemoved and
# CloseComponent aliases of its empty placement operator delete, so every call of them left the
# caller's stack pointer 4 bytes off and its return jumped into the stack. Folding is off for
# every C++ target of such a build, GoogleTest's too, which has functions of both kinds alike.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND CMAKE_SIZEOF_VOID_P EQUAL 4
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(APPEND CMAKE_CXX_FLAGS " -fno-ipa-icf")
endif()
if(PENTAGON_FRACTAL_LIBCXX)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PENTAGON_FRACTAL_LIBCXX needs clang, not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  # In the flags rather than the directory's options, so that GoogleTest, built with options
  # of its own, uses the same library.
  string(APPEND CMAKE_CXX_FLAGS " -stdlib=libc++")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -stdlib=libc++")
endif()

# Fails the configuration if a C++ target under `dir` does not link project_options, so that
# no target of ours is built without the rules above.
function(pentagon_check_project_options dir)
  cmake_path(IS_PREFIX PENTAGON_SOURCE_ROOT ${dir} NORMALIZE is_ours)
  if(NOT is_ours)
    return()  # third-party code built along, such as GoogleTest in a cross build
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND "${sources}" MATCHES "\\.cpp(;|$)")
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT "project_options" IN_LIST libraries)
        message(FATAL_ERROR "${target} (${dir}) does not link project_options")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    pentagon_check_project_options(${subdir})
  endforeach()
endfunction()
