#!/bin/sh
# Checks the version that pentagon-fractal.exe carries, read back with icoutils' wrestool and
# libxml2's xmllint:
#   check_version.sh EXE VERSION NAME COPYRIGHT WORK_DIR
# VERSION is the project's version in the four parts Windows uses (1.2.3.0). The manifest must
# be well-formed XML with that assembly version and the three requirements (common controls
# 6.0.0.0, asInvoker, no UI access); the VERSIONINFO resource must hold it as file and product
# version, in its fixed part and in its strings, beside the strings that name the program:
# NAME as its description and product name, COPYRIGHT as its copyright.
set -eu
exe=$1 version=$2 name=$3 copyright=$4 work=$5
mkdir -p "$work"
. "$(dirname "$0")/check_report.sh"

# The manifest. Its elements are in the namespaces of the assembly schema, hence local-name().
manifest=$work/manifest.xml
wrestool -x --type=24 --name=1 --raw "$exe" >"$manifest" || true
if ! xmllint --noout "$manifest" 2>"$work/xmllint.log"; then
  fail "the manifest is not well-formed XML: $(cat "$work/xmllint.log")"
else
  query() { xmllint --xpath "string($1)" "$manifest"; }
  element() { printf '*[local-name()="%s"]' "$1"; }
  expect "the assembly version" \
    "$(query "/$(element assembly)/$(element assemblyIdentity)/@version")" "$version"
  controls="//$(element dependentAssembly)/$(element assemblyIdentity)"
  controls="$controls[@name=\"Microsoft.Windows.Common-Controls\"]"
  expect "the common controls' version" "$(query "$controls/@version")" 6.0.0.0
  expect "the common controls' public key" "$(query "$controls/@publicKeyToken")" 6595b64144ccf1df
  level="//$(element trustInfo)//$(element requestedExecutionLevel)"
  expect "the execution level" "$(query "$level/@level")" asInvoker
  expect "UI access" "$(query "$level/@uiAccess")" false
fi

# VERSIONINFO: VS_FIXEDFILEINFO follows its signature 0xFEEF04BD; after the structure's
# version come the file version's high and low words, then the product version's, each a
# little-endian 32-bit number holding two 16-bit parts.
info=$work/version.bin
wrestool -x --type=16 --raw "$exe" >"$info" || true
if [ ! -s "$info" ]; then
  fail "no VERSIONINFO resource"
else
  fixed=$(od -An -tx1 -v "$info" | tr -s ' \n' '  ' | awk '
  function hex(digits,    n, k) {
    n = 0
    for (k = 1; k <= length(digits); ++k) n = n * 16 + index("0123456789abcdef", substr(digits, k, 1)) - 1
    return n
  }
  {
    for (i = 1; i + 20 <= NF; ++i) {
      if ($i $(i + 1) $(i + 2) $(i + 3) != "bd04effe") continue
      for (part = 0; part < 4; ++part) {
        b = i + 8 + 4 * part
        high = hex($(b + 3) $(b + 2)); low = hex($(b + 1) $b)
        printf "%s%d.%d", (part == 0 || part == 2) ? (part == 2 ? " " : "") : ".", high, low
      }
      exit
    }
  }')
  expect "the fixed file and product version" "$fixed" "$version $version"
  # The strings are UTF-16: as UTF-8 with one item a line, a key (behind its header) is
  # followed by its value.
  iconv -f UTF-16LE -t UTF-8 -c "$info" | tr '\0' '\n' | grep -v '^$' >"$work/version.txt"
  value() {
    awk -v key="$1" 'found { print; exit } index($0, key) && substr($0, length($0) - length(key) + 1) == key { found = 1 }' "$work/version.txt"
  }
  expect FileVersion "$(value FileVersion)" "$version"
  expect ProductVersion "$(value ProductVersion)" "$version"
  expect FileDescription "$(value FileDescription)" "$name"
  expect ProductName "$(value ProductName)" "$name"
  expect InternalName "$(value InternalName)" pentagon-fractal
  expect OriginalFilename "$(value OriginalFilename)" pentagon-fractal.exe
  expect LegalCopyright "$(value LegalCopyright)" "$copyright"
fi
exit $failed
