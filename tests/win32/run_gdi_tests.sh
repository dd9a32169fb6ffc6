#!/bin/sh
# Runs the tests of a 32-bit Windows cross build under Wine, with a virtual X display for
# the tests that draw on a real window:
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
#   cmake --build build-win32
#   tests/win32/run_gdi_tests.sh build-win32 [ctest options, e.g. -R gdi_line]
#
# Wine gets its own prefix in BUILD_DIR/wineprefix (created on first use), Xvfb a free
# display number; both are shut down again at the end.
set -eu

if [ $# -lt 1 ] || [ ! -f "$1/CTestTestfile.cmake" ]; then
  echo "usage: $0 BUILD_DIR [ctest options]  (BUILD_DIR: a configured cross build)" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win32
# No Mono or Gecko installer dialogs when the prefix is created.
export WINEDLLOVERRIDES="mscoree,mshtml="

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT INT TERM

tries=0
while [ ! -s "$display_file" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "$0: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
export DISPLAY=":$(cat "$display_file")"

# A wine server started earlier without this display would keep windows from opening.
wineserver -k 2>/dev/null || true
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1

ctest --test-dir "$build_dir" --output-on-failure "$@"
