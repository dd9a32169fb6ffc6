#!/usr/bin/env bash
# The test command's suite runner (scripts/test-suite) and the test command itself
# (scripts/test), copied into a scratch project of one small test program, must end with a
# failure, named, whenever a step of a suite fails: the configuration, the build (without
# running the test program left by the build before), a test, or a test run that finds no
# test. And they must pass when everything does.
#   suite_failures.sh SOURCE_ROOT WORK_DIR
set -uo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 SOURCE_ROOT WORK_DIR" >&2; exit 2; }
root=$1 work=$2
project=$work/project
rm -rf "$work"
mkdir -p "$project/scripts"
cp "$root/scripts/test" "$root/scripts/test-suite" "$project/scripts/"
# The packages are there already; the copy only notes that it was asked.
printf '#!/bin/sh\n: >"$(dirname "$0")/../deps-asked"\n' >"$project/scripts/install-deps"
chmod +x "$project/scripts/install-deps"

# The test program notes each run in its build folder, so that a run of a stale one shows.
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(scratch LANGUAGES CXX)
enable_testing()
add_executable(check check.cpp)
if(SCRATCH_TESTS)
  add_test(NAME check COMMAND check ${CMAKE_BINARY_DIR}/ran)
endif()
CMAKE
# Two suites: "one" holds the test, "empty" none (and ctest's own check for that is off, so
# that the runner's is what counts).
cat >"$project/CMakePresets.json" <<'JSON'
{
  "version": 6,
  "configurePresets": [
    {"name": "one", "binaryDir": "${sourceDir}/build/one", "cacheVariables": {"SCRATCH_TESTS": "ON"}},
    {"name": "empty", "binaryDir": "${sourceDir}/build/empty", "cacheVariables": {"SCRATCH_TESTS": "OFF"}}
  ],
  "buildPresets": [{"name": "one", "configurePreset": "one"}, {"name": "empty", "configurePreset": "empty"}],
  "testPresets": [{"name": "one", "configurePreset": "one"}, {"name": "empty", "configurePreset": "empty"}]
}
JSON
cp "$project/CMakeLists.txt" "$work/CMakeLists.good"

write_check() {  # status the test program ends with, or "broken" for a compile error
  local body="return $1;"
  [[ $1 == broken ]] && body="return undeclared_name;"
  printf '#include <fstream>\nint main(int, char** argv) {\n  std::ofstream(argv[1]) << "ran";\n  %s\n}\n' \
    "$body" >"$project/check.cpp"
}

failures=0
# expect NAME STATUS(0|nonzero) RAN(yes|no|-) LINE... -- COMMAND...
# Runs COMMAND in the project; its status, whether the test program ran, and that each LINE
# is a whole line of its output (the last LINE its last line) are checked.
expect() {
  local name=$1 want_status=$2 want_ran=$3 lines=() status ran=no line last
  shift 3
  while [[ $1 != -- ]]; do lines+=("$1"); shift; done
  shift
  rm -f "$project/build/one/ran"
  (cd "$project" && "$@") >"$work/$name.log" 2>&1
  status=$?
  [[ -e $project/build/one/ran ]] && ran=yes
  local problems=()
  if [[ $want_status == 0 && $status -ne 0 ]]; then problems+=("status $status, not 0"); fi
  if [[ $want_status != 0 && $status -eq 0 ]]; then problems+=("status 0"); fi
  if [[ $want_ran != - && $ran != "$want_ran" ]]; then problems+=("test program ran: $ran"); fi
  for line in "${lines[@]}"; do
    grep -qxF -- "$line" "$work/$name.log" || problems+=("no line '$line'")
  done
  last=$(tail -n 1 "$work/$name.log")
  [[ $last == "${lines[-1]}" ]] || problems+=("last line '$last'")
  if [[ ${#problems[@]} -eq 0 ]]; then
    echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAIL: $name: $(IFS=';'; echo "${problems[*]}")"
    sed 's/^/    /' "$work/$name.log"
  fi
}

export CMAKE_BUILD_PARALLEL_LEVEL=2

write_check 0
expect passing 0 yes "suite one: 1 passed, 0 failed" -- scripts/test-suite one
write_check broken
expect build_failed nonzero no "failed: one: the build failed" "suite one: 0 passed, 1 failed" \
  -- scripts/test-suite one
write_check 0
echo 'message(FATAL_ERROR "planted")' >>"$project/CMakeLists.txt"
expect configuration_failed nonzero no \
  "failed: one: the configuration failed" "suite one: 0 passed, 1 failed" -- scripts/test-suite one
cp "$work/CMakeLists.good" "$project/CMakeLists.txt"
write_check 1
expect test_failed nonzero yes "suite one: 0 passed, 1 failed" -- scripts/test-suite one
write_check 0
expect no_test nonzero - "failed: empty: no test was found" "suite empty: 0 passed, 1 failed" \
  -- scripts/test-suite empty

# The test command adds the suites up and names each failure.
expect command_passing 0 yes "1 passed, 0 failed" -- scripts/test one
expect command_no_test nonzero yes "FAILED: empty: no test was found" "1 passed, 1 failed" \
  -- scripts/test one empty
write_check broken
expect command_build_failed nonzero no "FAILED: one: the build failed" "0 passed, 1 failed" \
  -- scripts/test one
write_check 1
expect command_test_failed nonzero yes "FAILED: one: 1 of its tests failed" \
  "0 passed, 1 failed" -- scripts/test one
[[ -e $project/deps-asked ]] || { echo "FAIL: the test command did not install its packages"; failures=$((failures + 1)); }

echo "$failures failed"
[[ $failures -eq 0 ]]
