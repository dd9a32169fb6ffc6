# Sets PENTAGON_FRACTAL_BUILD_BENCHMARKS from the option PENTAGON_FRACTAL_BENCHMARKS (ON, OFF,
# AUTO: when Google Benchmark and, on Linux, XTest are installed). Cross builds have none: the
# benchmarks measure the machine they run on; nor do libc++ builds, as the installed Google
# Benchmark is built for GCC's C++ library. The Windows build is the exception: its benchmark
# (bench/win32) runs under Wine on this machine and is a plain Win32 program that needs no
# package.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/optional_part.cmake)

set(PENTAGON_FRACTAL_BUILD_BENCHMARKS OFF)
if(PENTAGON_FRACTAL_BENCHMARKS STREQUAL "OFF" OR PENTAGON_FRACTAL_LIBCXX)
  return()
endif()
if(WIN32)
  set(PENTAGON_FRACTAL_BUILD_BENCHMARKS ON)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  return()
endif()

pentagon_find_optional_packages(found PACKAGES benchmark LINUX_MODULES xtst)
pentagon_decide_optional_part(PENTAGON_FRACTAL_BUILD_BENCHMARKS PENTAGON_FRACTAL_BENCHMARKS
  "${found}" "Google Benchmark or XTest is not installed (Debian packages libbenchmark-dev, libxtst-dev)")
