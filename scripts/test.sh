#!/usr/bin/env bash
# Command 2: builds everything and runs every test, as CI does.
#   1. installs what is missing (scripts/deps.sh)
#   2. builds JOV10S.exe for win32 (the shipped program) and win64, and checks both files' kind and
#      imports (scripts/check_imports.sh)
#   3. builds the native tree with the end-to-end tests registered against build/win64/JOV10S.exe,
#      and runs all its tests with CTest: the unit tests (label unit) and the Wine ones (label e2e)
#   4. builds the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer and runs them
#   5. runs the fuzz targets for a bounded time, when scripts/fuzz.sh exists
# Every step runs even when an earlier one failed, so one run shows all faults; the exit code is
# non-zero when any step failed. Build output goes to build/test-logs/ and is shown when it fails.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
logs=$root/build/test-logs
mkdir -p "$logs"
export CTEST_OUTPUT_ON_FAILURE=1

started=$SECONDS
failed=()
summary=()

# step NAME COMMAND...: runs COMMAND with its output in build/test-logs/NAME.log, shown on failure.
step() {
  local name=$1 begun=$SECONDS
  shift
  echo "== $name"
  if "$@" >"$logs/$name.log" 2>&1; then
    summary+=("$(printf 'ok     %4ds  %s' $((SECONDS - begun)) "$name")")
  else
    tail -n 60 "$logs/$name.log"
    echo "-- $name failed; the whole output is in $logs/$name.log"
    failed+=("$name")
    summary+=("$(printf 'FAILED %4ds  %s' $((SECONDS - begun)) "$name")")
  fi
}

# step_shown NAME COMMAND...: like step, with the output shown as it comes (test runs).
step_shown() {
  local name=$1 begun=$SECONDS
  shift
  echo "== $name"
  if "$@" 2>&1 | tee "$logs/$name.log"; then
    summary+=("$(printf 'ok     %4ds  %s' $((SECONDS - begun)) "$name")")
  else
    failed+=("$name")
    summary+=("$(printf 'FAILED %4ds  %s' $((SECONDS - begun)) "$name")")
  fi
}

build_preset() {
  cmake --preset "$1" "${@:2}" && cmake --build --preset "$1"
}

step deps bash scripts/deps.sh
step build-win32 build_preset win32
step build-win64 build_preset win64
step_shown imports-win32 bash scripts/check_imports.sh win32 build/win32/JOV10S.exe
step_shown imports-win64 bash scripts/check_imports.sh win64 build/win64/JOV10S.exe

step build-native build_preset native -DJOV_E2E_EXE="$root/build/win64/JOV10S.exe"
step_shown ctest-native ctest --preset native -j2 --timeout 600

step build-asan build_preset asan
step_shown ctest-asan ctest --preset asan -j2 --timeout 900

# Fuzzing hook: scripts/fuzz.sh builds the fuzz preset and runs each target for a bounded time.
if [ -f scripts/fuzz.sh ]; then
  step_shown fuzz bash scripts/fuzz.sh
fi

echo
echo "== Summary ($((SECONDS - started)) s in all)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All steps passed."
