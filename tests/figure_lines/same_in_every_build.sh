#!/usr/bin/env bash
# The figure as figure-lines prints it, from several builds of the program, compared byte for
# byte: whichever CPU and extended format compute it, the lines must be the same.
#   same_in_every_build.sh NAME=COMMAND NAME=COMMAND...
# COMMAND runs one build's figure-lines (split at spaces: "qemu-aarch64 build/x/figure-lines"
# runs it under an emulator). The first build is the reference; it must print the whole
# figure, 46650 lines of four integers. Prints "identical: NAME" or "different: NAME ..." for
# each other build and fails if any differs.
set -euo pipefail

[[ $# -ge 2 ]] || { echo "usage: $0 NAME=COMMAND NAME=COMMAND..." >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

print_lines() {  # name=command: writes $work/name
  local name=${1%%=*} command
  read -r -a command <<<"${1#*=}"
  "${command[@]}" >"$work/$name" || { echo "figure-lines failed in $name (${command[*]})" >&2; return 1; }
}

reference=${1%%=*}
print_lines "$1"
count=$(wc -l <"$work/$reference")
malformed=$(grep -cvE '^-?[0-9]+ -?[0-9]+ -?[0-9]+ -?[0-9]+$' "$work/$reference" || true)
if [[ $count -ne 46650 || $malformed -ne 0 ]]; then
  echo "the reference $reference printed $count lines, $malformed not of four integers" >&2
  exit 1
fi
shift

status=0
for build in "$@"; do
  name=${build%%=*}
  if print_lines "$build" && cmp -s "$work/$reference" "$work/$name"; then
    echo "identical: $name"
  else
    echo "different: $name from $reference:" \
         "$(cmp "$work/$reference" "$work/$name" 2>&1 | sed "s|$work/||g" | head -n 1)"
    status=1
  fi
done
exit $status
