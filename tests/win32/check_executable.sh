#!/bin/sh
# Checks with mingw-w64's objdump that pentagon-fractal.exe is a 32-bit Windows GUI program
# that needs no DLL beyond those that come with Windows, built as a program to ship:
#   check_executable.sh OBJDUMP EXE [stripped]
# Always large-address-aware, terminal-server-aware, relocatable (ASLR), DEP-compatible and
# stack-protected; with "stripped" (a release build) also without symbols and debugging
# sections.
set -eu
objdump=$1 exe=$2 stripped=${3:-}
headers=$("$objdump" -p "$exe")
failed=0

echo "$headers" | grep -Eq '^Magic[[:space:]]+010b' || { echo "FAIL: not a 32-bit (PE32) program"; failed=1; }
echo "$headers" | grep -Eq '^Subsystem[[:space:]]+00000002' || { echo "FAIL: not a GUI program"; failed=1; }

for flag in "large address aware" DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do
  if echo "$headers" | grep -Eq "^[[:space:]]+$flag\$"; then
    echo "ok: $flag"
  else
    echo "FAIL: not $flag"; failed=1
  fi
done
# Stack protection: the functions' canaries are checked by libssp's __stack_chk_fail, linked in
# only when some function calls it; its message is in the .exe even when stripped.
if grep -q 'stack smashing detected' "$exe"; then
  echo "ok: stack protection"
else
  echo "FAIL: no stack protection"; failed=1
fi
# ASLR moves the image only if it keeps its relocations.
"$objdump" -h "$exe" | grep -q '[[:space:]]\.reloc[[:space:]]' || { echo "FAIL: no .reloc section"; failed=1; }
if [ "$stripped" = stripped ]; then
  echo "$headers" | grep -Eq '^[[:space:]]+symbols stripped$' || { echo "FAIL: symbols not stripped"; failed=1; }
  if "$objdump" -h "$exe" | grep -q '\.debug'; then echo "FAIL: has debugging sections"; failed=1; fi
fi

# The C and C++ run-times are linked in; msvcrt.dll is the one Windows itself carries.
for dll in $(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
  case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll | advapi32.dll) echo "ok: imports $dll" ;;
    *) echo "FAIL: needs $dll, which Windows does not carry"; failed=1 ;;
  esac
done
[ $failed -eq 0 ] && echo "ok: a 32-bit GUI program"
exit $failed
