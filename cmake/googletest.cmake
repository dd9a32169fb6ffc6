# GoogleTest for the tests, and the one way a test folder declares its tests.
#
# Sets PENTAGON_FRACTAL_BUILD_TESTS from the option PENTAGON_FRACTAL_TESTS (ON, OFF, AUTO:
# when GoogleTest is there). A native build uses the installed GoogleTest package. A cross
# build cannot link the host's libraries, so it compiles GoogleTest from Debian's source
# package (/usr/src/googletest) with the cross compiler instead; ctest then runs the test
# programs through CMAKE_CROSSCOMPILING_EMULATOR (wine, see i686-w64-mingw32.cmake).
#
#   pentagon_add_test_suite(<target> SOURCES <file>... [LIBRARIES <library>...] [NO_DISCOVERY])
#     A test program of GoogleTest cases with its main, our compiler rules and the project
#     root as include directory. Its tests are listed from the program when ctest runs (so
#     building needs neither a display nor wine), one ctest test per case; NO_DISCOVERY leaves
#     declaring the ctest tests to the caller, for programs run as a whole or in groups.

include_guard(GLOBAL)

set(PENTAGON_FRACTAL_BUILD_TESTS OFF)
if(PENTAGON_FRACTAL_TESTS STREQUAL "OFF")
  return()
endif()

if(CMAKE_CROSSCOMPILING)
  set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    if(PENTAGON_FRACTAL_TESTS STREQUAL "AUTO")
      message(STATUS "No GoogleTest sources in ${GOOGLETEST_SOURCE_DIR} (Debian package googletest): the tests are off")
      return()
    endif()
    message(FATAL_ERROR "No GoogleTest sources in ${GOOGLETEST_SOURCE_DIR} (Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Recent GoogleTest releases define these names themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
elseif(PENTAGON_FRACTAL_TESTS STREQUAL "AUTO")
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(STATUS "GoogleTest is not installed (Debian package libgtest-dev): the tests are off")
    return()
  endif()
else()
  find_package(GTest REQUIRED)
endif()

include(GoogleTest)
set(PENTAGON_FRACTAL_BUILD_TESTS ON)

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
