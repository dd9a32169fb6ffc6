#!/bin/sh
# Installs the Windows build and packages it, and checks what a user unpacks:
#   check_package.sh BUILD_DIR WORK_DIR VERSION EXE LICENSE
# `cmake --install` must fill one folder with the .exe as built, LICENSE.txt and README.txt
# (Windows line ends); CPack's pentagon-fractal-VERSION-win32.zip must hold that folder under
# its own name, the same files in it.
set -eu
build=$1 work=$2 version=$3 exe=$4 license=$5
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/check_report.sh"
cr=$(printf '\r')

check_folder() {  # folder, what it is
  (cd "$1" && find . -type f | sed 's|^\./||' | sort) >"$work/found"
  printf '%s\n' LICENSE.txt README.txt pentagon-fractal.exe >"$work/expected"
  if ! cmp -s "$work/expected" "$work/found"; then
    fail "$2 holds other files than expected:"
    diff "$work/expected" "$work/found" || true
    return
  fi
  cmp -s "$1/pentagon-fractal.exe" "$exe" || fail "$2: the .exe is not the one built"
  tr -d '\r' <"$1/LICENSE.txt" | cmp -s - "$license" || fail "$2: LICENSE.txt is not the licence"
  head -n 1 "$1/README.txt" | grep -q "^pentagon-fractal $version$cr\$" ||
    fail "$2: README.txt does not open with the name and version, with Windows line ends"
  [ "$(tr -cd '\n' <"$1/README.txt" | wc -c)" = "$(tr -cd '\r' <"$1/README.txt" | wc -c)" ] ||
    fail "$2: README.txt has lines without Windows line ends"
  if [ $failed -eq 0 ]; then echo "ok: $2"; fi
}

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
check_folder "$work/installed" "the installed folder"

name=pentagon-fractal-$version-win32
cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
zip=$work/packages/$name.zip
if [ ! -f "$zip" ]; then
  fail "no $name.zip"
else
  (cd "$work" && cmake -E tar tf "$zip" | grep -v '/$' | sort) >"$work/listed"
  printf "$name/%s\n" LICENSE.txt README.txt pentagon-fractal.exe >"$work/expected-listed"
  cmp -s "$work/expected-listed" "$work/listed" || fail "$name.zip holds: $(cat "$work/listed")"
  mkdir -p "$work/unpacked"
  (cd "$work/unpacked" && cmake -E tar xf "$zip")
  check_folder "$work/unpacked/$name" "$name.zip"
fi
exit $failed
