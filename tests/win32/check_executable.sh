#!/bin/sh
# Checks with mingw-w64's objdump that pentagon-fractal.exe is a 32-bit Windows GUI program
# that needs no DLL beyond those that come with Windows:
#   check_executable.sh OBJDUMP EXE
set -eu
objdump=$1 exe=$2
headers=$("$objdump" -p "$exe")
failed=0

echo "$headers" | grep -Eq '^Magic[[:space:]]+010b' || { echo "FAIL: not a 32-bit (PE32) program"; failed=1; }
echo "$headers" | grep -Eq '^Subsystem[[:space:]]+00000002' || { echo "FAIL: not a GUI program"; failed=1; }

# The C and C++ run-times are linked in; msvcrt.dll is the one Windows itself carries.
for dll in $(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
  case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll | advapi32.dll) echo "ok: imports $dll" ;;
    *) echo "FAIL: needs $dll, which Windows does not carry"; failed=1 ;;
  esac
done
[ $failed -eq 0 ] && echo "ok: a 32-bit GUI program"
exit $failed
