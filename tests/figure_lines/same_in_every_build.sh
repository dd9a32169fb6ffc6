#!/usr/bin/env bash
# The figure as figure-lines prints it, from several builds of the program, compared byte for
# byte: whichever CPU and extended format compute it, the lines must be the same.
#   same_in_every_build.sh NAME=COMMAND NAME=COMMAND...
# COMMAND runs one build's figure-lines (split at spaces: "qemu-aarch64 build/x/figure-lines"
# runs it under an emulator). The first build is the reference and must print the whole
# figure, 46650 lines of four integers; every other build must print the same bytes. Prints
# "passed: NAME" or "failed: NAME: why" for each build, and fails if any build does.
set -euo pipefail

[[ $# -ge 2 ]] || { echo "usage: $0 NAME=COMMAND NAME=COMMAND..." >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

print_lines() {  # name=command: writes $work/name
  local name=${1%%=*} command
  read -r -a command <<<"${1#*=}"
  "${command[@]}" >"$work/$name"
}

reference=${1%%=*}
if ! print_lines "$1"; then
  echo "failed: $reference: figure-lines failed"
  exit 1
fi
count=$(wc -l <"$work/$reference")
malformed=$(grep -cvE '^-?[0-9]+ -?[0-9]+ -?[0-9]+ -?[0-9]+$' "$work/$reference" || true)
if [[ $count -ne 46650 || $malformed -ne 0 ]]; then
  echo "failed: $reference: $count lines instead of 46650, $malformed not of four integers"
  exit 1
fi
echo "passed: $reference (the reference: 46650 lines)"
shift

status=0
for build in "$@"; do
  name=${build%%=*}
  if ! print_lines "$build"; then
    echo "failed: $name: figure-lines failed"
    status=1
  elif cmp -s "$work/$reference" "$work/$name"; then
    echo "passed: $name (identical to $reference)"
  else
    echo "failed: $name: not identical to $reference:" \
         "$(cmp "$work/$reference" "$work/$name" 2>&1 | sed "s|$work/||g" | head -n 1)"
    status=1
  fi
done
exit $status
