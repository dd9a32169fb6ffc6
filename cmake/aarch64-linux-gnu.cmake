# Cross-compiles for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries of
# Debian's multiarch packages (libx11-dev:arm64, libfontconfig-dev:arm64, ...; the list is in
# scripts/install-deps):
#   cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# Debian's cross compiler already searches the multiarch folders /usr/include/aarch64-linux-gnu
# and /usr/lib/aarch64-linux-gnu, so there is no sysroot to name: the arm64 libraries sit
# beside the host's in /usr. pkg-config is the cross wrapper, which reads only the arm64 .pc
# files.
#
# When qemu-aarch64 (Debian's qemu-user) is installed it becomes CMAKE_CROSSCOMPILING_EMULATOR:
# ctest runs the test programs under it, and add_test() commands that name an executable target
# get it as a prefix. The programs' dynamic loader and libraries come from the multiarch packages
# (libc6:arm64, libstdc++6:arm64), installed in / where the loader looks, so qemu needs no
# library prefix (-L). Without qemu the build still works; only ctest cannot run.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(AARCH64_TRIPLET aarch64-linux-gnu)

find_program(AARCH64_C_COMPILER NAMES ${AARCH64_TRIPLET}-gcc REQUIRED)
find_program(AARCH64_CXX_COMPILER NAMES ${AARCH64_TRIPLET}-g++ REQUIRED)
set(CMAKE_C_COMPILER ${AARCH64_C_COMPILER})
set(CMAKE_CXX_COMPILER ${AARCH64_CXX_COMPILER})
set(CMAKE_LIBRARY_ARCHITECTURE ${AARCH64_TRIPLET})

find_program(AARCH64_PKG_CONFIG NAMES ${AARCH64_TRIPLET}-pkg-config REQUIRED)
set(PKG_CONFIG_EXECUTABLE ${AARCH64_PKG_CONFIG} CACHE FILEPATH "pkg-config for the arm64 libraries")

# No CMAKE_FIND_ROOT_PATH: CMake searches /usr with the library architecture above, so
# find_library() looks in /usr/lib/aarch64-linux-gnu and never in the host's
# /usr/lib/x86_64-linux-gnu, and find_program() finds the host's programs.

find_program(AARCH64_QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR})
if(AARCH64_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${AARCH64_QEMU})
endif()
