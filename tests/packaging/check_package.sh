#!/bin/sh
# Installs the build and checks what a desktop and Debian see of it:
#   check_package.sh install|deb BUILD_DIR WORK_DIR APP_ID VERSION LICENSE
# install: `cmake --install` into WORK_DIR; deb: the .deb that CPack makes, unpacked with
# dpkg -x, its control fields read with dpkg-deb, its program with hardening-check and the
# package with lintian.
# Either way the tree must hold exactly the expected files, and the desktop entry and the
# metainfo must pass their validators.
set -eu
mode=$1 build=$2 work=$3 id=$4 version=$5 license=$6
rm -rf "$work"
mkdir -p "$work"
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

expected_files() {  # prefix
  echo "$1/bin/pentagon-fractal"
  echo "$1/share/applications/$id.desktop"
  echo "$1/share/metainfo/$id.metainfo.xml"
  for size in 16 32 48 64 128 256; do
    echo "$1/share/icons/hicolor/${size}x$size/apps/$id.png"
  done
  echo "$1/share/man/man1/pentagon-fractal.1.gz"
  echo "$1/share/doc/pentagon-fractal/copyright"
  echo "$1/share/doc/pentagon-fractal/changelog.gz"
}

check_tree() {  # root prefix
  root=$1 prefix=$2
  expected_files "$prefix" | sort >"$work/expected"
  (cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/found"
  if ! cmp -s "$work/expected" "$work/found"; then
    fail "installed files differ from the expected ones:"
    diff "$work/expected" "$work/found" || true
  fi
  desktop=$root/$prefix/share/applications/$id.desktop
  metainfo=$root/$prefix/share/metainfo/$id.metainfo.xml
  # Hints and warnings count too: the entry is to be clean.
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
  [ "$(sed -n 's/^StartupWMClass=//p' "$desktop")" = "$id" ] || fail "StartupWMClass is not $id"
  [ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "Icon is not $id"
  release=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")
  [ "$release" = "$version" ] || fail "the metainfo's release is '$release', not $version"
  launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
  [ "$launchable" = "$id.desktop" ] || fail "the metainfo launches '$launchable'"
  cmp -s "$root/$prefix/share/doc/pentagon-fractal/copyright" "$license" ||
    fail "the copyright file is not LICENSE"
  [ "$failed" -eq 0 ] && echo "ok: the files of $prefix, with a valid desktop entry and metainfo"
}

# Each library the program needs must come with a dependency on the package that has it.
check_dependencies() {  # deb binary
  depends=$(dpkg-deb -f "$1" Depends)
  echo "Depends: $depends"
  for library in $(readelf -d "$2" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    package=$(dpkg-query -S "*/$library" 2>/dev/null | head -n 1 | sed 's/:.*//')
    [ -n "$package" ] || { fail "no package holds $library"; continue; }
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" ||
      fail "$library is in $package, which Depends does not name"
  done
}

# Built as Debian builds its packages (dpkg-buildflags): hardening-check's every check passes,
# but for control-flow protection, which Debian 12's own start files do not carry the marker
# of. Lintian's information tags about the same, and about the compilers' version strings,
# must not show either.
unwanted_tags="hardening-no-bindnow hardening-no-fortify-functions hardening-no-relro
hardening-no-pie binary-has-unneeded-section"
check_hardening() {  # binary
  hardening-check --nocfprotection "$1" || fail "hardening-check"
}

# Each library the program loads itself (dlopen, by the soname it holds as a string) must come
# with a dependency or a recommendation of the package that has it.
check_loaded_libraries() {  # deb binary
  wanted="$(dpkg-deb -f "$1" Depends), $(dpkg-deb -f "$1" Recommends)"
  echo "Recommends: $(dpkg-deb -f "$1" Recommends)"
  for library in $(strings "$2" | grep -oE '^lib[A-Za-z0-9_+-]+\.so\.[0-9]+$' | sort -u); do
    package=$(dpkg-query -S "*/$library" 2>/dev/null | head -n 1 | sed 's/:.*//')
    [ -n "$package" ] || { fail "no package holds $library, which the program loads"; continue; }
    echo "$wanted" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" ||
      fail "the program loads $library of $package, which neither Depends nor Recommends names"
  done
}

case $mode in
  install)
    cmake --install "$build" --prefix "$work/root/usr" >"$work/install.log"
    check_tree "$work/root" usr
    ;;
  deb)
    cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
      { cat "$work/cpack.log"; exit 1; }
    deb=$(ls "$work"/packages/*.deb)
    dpkg-deb -I "$deb"
    [ "$(dpkg-deb -f "$deb" Package)" = pentagon-fractal ] || fail "the package's name"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version"
    dpkg-deb -x "$deb" "$work/root"
    check_tree "$work/root" usr
    check_dependencies "$deb" "$work/root/usr/bin/pentagon-fractal"
    check_loaded_libraries "$deb" "$work/root/usr/bin/pentagon-fractal"
    check_hardening "$work/root/usr/bin/pentagon-fractal"
    lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
      fail "lintian"
    cat "$work/lintian.log"
    for tag in $unwanted_tags; do
      ! grep -q ": $tag\( \|$\)" "$work/lintian.log" || fail "lintian: $tag"
    done
    ;;
  *)
    echo "usage: check_package.sh install|deb BUILD_DIR WORK_DIR APP_ID VERSION LICENSE" >&2
    exit 2
    ;;
esac
exit $failed
