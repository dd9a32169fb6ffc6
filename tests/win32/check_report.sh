# What the checks of the Windows build share, sourced by them: an "ok:" line for each thing
# that is right, a "FAIL:" line for each that is not, and `exit $failed` at the end says
# whether anything failed.
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

expect() {  # what, actual, expected
  if [ "$2" = "$3" ]; then
    echo "ok: $1 is $3"
  else
    fail "$1 is '$2', not '$3'"
  fi
}
