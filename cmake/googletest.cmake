# GoogleTest for the tests, and the one way a test folder declares its tests.
#
# Sets PENTAGON_FRACTAL_BUILD_TESTS from the option PENTAGON_FRACTAL_TESTS (ON, OFF, AUTO:
# when GoogleTest and, on Linux, XTest are there). A native build uses the installed GoogleTest
# package. A cross build cannot link the host's libraries, and a build against libc++ cannot
# link one built for GCC's C++ library, so they compile GoogleTest from Debian's source package
# (/usr/src/googletest) instead; a cross build's ctest then runs the test programs through
# CMAKE_CROSSCOMPILING_EMULATOR (wine or qemu, see i686-w64-mingw32.cmake and
# aarch64-linux-gnu.cmake).
#
#   pentagon_add_test_suite(<target> SOURCES <file>... [LIBRARIES <library>...] [NO_DISCOVERY])
#     A test program of GoogleTest cases with its main, our compiler rules and the project
#     root as include directory. Its tests are listed from the program when ctest runs (so
#     building needs neither a display nor wine), one ctest test per case; NO_DISCOVERY leaves
#     declaring the ctest tests to the caller, for programs run as a whole or in groups.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/optional_part.cmake)

set(PENTAGON_FRACTAL_BUILD_TESTS OFF)
if(PENTAGON_FRACTAL_TESTS STREQUAL "OFF")
  return()
endif()

if(CMAKE_CROSSCOMPILING OR PENTAGON_FRACTAL_LIBCXX)
  set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross and libc++ builds")
  set(found OFF)
  if(EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    set(found ON)
  endif()
  pentagon_decide_optional_part(PENTAGON_FRACTAL_BUILD_TESTS PENTAGON_FRACTAL_TESTS "${found}"
    "No GoogleTest sources in ${GOOGLETEST_SOURCE_DIR} (Debian package googletest)")
  if(NOT PENTAGON_FRACTAL_BUILD_TESTS)
    return()
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Recent GoogleTest releases define these names themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  # The end-to-end tests on Linux play the user through XTest.
  pentagon_find_optional_packages(found PACKAGES GTest LINUX_MODULES xtst)
  pentagon_decide_optional_part(PENTAGON_FRACTAL_BUILD_TESTS PENTAGON_FRACTAL_TESTS "${found}"
    "GoogleTest or XTest is not installed (Debian packages libgtest-dev, libxtst-dev)")
  if(NOT PENTAGON_FRACTAL_BUILD_TESTS)
    return()
  endif()
endif()

include(GoogleTest)

function(pentagon_add_test_suite target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_DISCOVERY" "" "SOURCES;LIBRARIES")
  if(NOT arg_SOURCES OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pentagon_add_test_suite(${target} SOURCES <file>... [LIBRARIES <library>...] [NO_DISCOVERY])")
  endif()
  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${PENTAGON_SOURCE_ROOT})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest_main project_options)
  if(NOT arg_NO_DISCOVERY)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
