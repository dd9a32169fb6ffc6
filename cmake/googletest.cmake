# Provides the GTest::gtest and GTest::gtest_main targets and gtest_discover_tests() for the
# tests; safe to include from several test folders.
#
# A native build uses the installed GoogleTest package. A cross build cannot link the host's
# libraries, so it compiles GoogleTest from Debian's source package (/usr/src/googletest)
# with the cross compiler instead; gtest_discover_tests() and add_test() then run the test
# programs through CMAKE_CROSSCOMPILING_EMULATOR (wine, see i686-w64-mingw32.cmake).

if(CMAKE_CROSSCOMPILING)
  if(NOT TARGET gtest)
    set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
    if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
      message(FATAL_ERROR "No GoogleTest sources in ${GOOGLETEST_SOURCE_DIR} (Debian package googletest)")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
    # GoogleTest brings its own warning flags; ours (and -Werror) are for our own code.
    set_property(TARGET gtest gtest_main PROPERTY COMPILE_OPTIONS "")
  endif()
  # Recent GoogleTest releases define these names themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # List the tests when ctest runs rather than after each link, so that building the test
  # programs needs no wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
