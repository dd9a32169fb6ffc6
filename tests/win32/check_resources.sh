#!/bin/sh
# Reads the resources of pentagon-fractal.exe back with icoutils' wrestool and checks them
# against the files the build made them from:
#   check_resources.sh EXE LAYOUT_STREAM ICON MANIFEST WORK_DIR
# TFORM1 must be the very layout stream the other builds embed, MAINICON the icon with its
# six images, and the manifest the application manifest, as resource 1 of type 24.
set -eu
exe=$1 stream=$2 icon=$3 manifest=$4 work=$5
mkdir -p "$work"
. "$(dirname "$0")/check_report.sh"

# wrestool -x --raw writes a resource's bytes as stored; without --raw it rebuilds an .ico
# file from an icon group and the icons it names.
extract() {  # type name output [--raw]
  wrestool -x --type="$1" --name="$2" ${4:-} "$exe" >"$3" || true
}

extract 10 TFORM1 "$work/TFORM1.bin" --raw
if [ ! -s "$work/TFORM1.bin" ]; then
  fail "no RCDATA resource TFORM1"
elif ! cmp -s "$work/TFORM1.bin" "$stream"; then
  fail "TFORM1 differs from $stream"
elif [ "$(head -c 4 "$work/TFORM1.bin")" != "TPF0" ]; then
  fail "TFORM1 does not start with TPF0"
else
  echo "ok: TFORM1, $(wc -c <"$work/TFORM1.bin") bytes, equals the layout stream"
fi

extract 14 MAINICON "$work/MAINICON.ico"
if [ ! -s "$work/MAINICON.ico" ]; then
  fail "no icon group MAINICON"
else
  icotool -l "$work/MAINICON.ico" >"$work/MAINICON.list"
  icotool -l "$icon" >"$work/icon.list"
  images=$(grep -c -- '--bit-depth=32' "$work/MAINICON.list" || true)
  # The first directory entry's image offset is at byte 18 of the file.
  first=$(od -An -tu4 -j18 -N4 "$work/MAINICON.ico" | tr -d ' ')
  signature=$(od -An -tx1 -j"$first" -N4 "$work/MAINICON.ico" | tr -d ' ')
  if ! cmp -s "$work/MAINICON.list" "$work/icon.list"; then
    fail "MAINICON's images differ from $icon"
  elif [ "$images" -ne 6 ]; then
    fail "MAINICON has $images images of 32 bits per pixel, not 6"
  elif ! grep -q -- '--index=1 --width=256 --height=256' "$work/MAINICON.list" ||
       [ "$signature" != 89504e47 ]; then
    fail "MAINICON's first image is not 256 x 256 in PNG"
  else
    echo "ok: MAINICON, 6 images of 32 bits per pixel, the first 256 x 256 in PNG"
  fi
fi

extract 24 1 "$work/manifest.xml" --raw
if [ ! -s "$work/manifest.xml" ]; then
  fail "no manifest (type 24, name 1)"
elif ! cmp -s "$work/manifest.xml" "$manifest"; then
  fail "the manifest differs from $manifest"
else
  echo "ok: manifest"
fi
exit $failed
