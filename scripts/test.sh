#!/usr/bin/env bash
# Command 2: builds everything and runs every test, as CI does.
#   1. installs what is missing (scripts/deps.sh), and checks the include lines against the layering
#      (scripts/check_includes.sh: no platform header outside win/, rich text without the application)
#   2. builds JOV10S.exe for win32 (the shipped program) and win64 (with the stand-in and the end-to-end
#      tests' helper programs), and checks both files' kind and imports (scripts/check_imports.sh)
#   3. builds the native tree with the end-to-end tests registered against build/win64/JOV10S.exe,
#      and runs all its tests with CTest: the unit tests (label unit) and the Wine ones (label e2e)
#   4. builds the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer and runs them
#   5. runs the fuzz targets for a bounded time (scripts/fuzz.sh)
#   6. runs the shipped 32-bit program under emulation (scripts/smoke_win32.sh), when run as root on a
#      machine where binfmt_misc can be mounted; otherwise the step is reported as skipped, with why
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
step_shown includes bash scripts/check_includes.sh
step build-win32 build_preset win32
step build-win64 build_preset win64
step_shown imports-win32 bash scripts/check_imports.sh win32 build/win32/JOV10S.exe
step_shown imports-win64 bash scripts/check_imports.sh win64 build/win64/JOV10S.exe

step build-native build_preset native -DJOV_E2E_EXE="$root/build/win64/JOV10S.exe"
step_shown ctest-native ctest --preset native -j2 --timeout 600

step build-asan build_preset asan
# Only the unit tests: the release tests run no native code of ours and already ran above.
step_shown ctest-asan ctest --preset asan -L unit -j2 --timeout 900

# scripts/fuzz.sh builds the fuzz preset and runs each target for a bounded time.
step_shown fuzz bash scripts/fuzz.sh

# The shipped win32 program under qemu-i386, last: it registers the emulator with binfmt_misc for its
# run. A time-out or Ctrl+C ends it through its own trap, which removes the registration; should it
# have to be killed, or this script be interrupted, it is removed here as well.
binfmt=/proc/sys/fs/binfmt_misc
smoke_skip=
if [ "$(id -u)" -ne 0 ]; then
  smoke_skip="not root: registering qemu-i386 with binfmt_misc needs root"
elif ! { mountpoint -q "$binfmt" || mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; }; then
  smoke_skip="binfmt_misc cannot be mounted here (a container without it?)"
fi
if [ -n "$smoke_skip" ]; then
  echo "== smoke-win32: skipped ($smoke_skip)"
  summary+=("$(printf 'SKIPPED       smoke-win32 (%s)' "$smoke_skip")")
else
  disable_emulation() { if [ -f "$binfmt/qemu-i386" ]; then echo 0 >"$binfmt/qemu-i386"; fi; }
  trap disable_emulation EXIT
  step_shown smoke-win32 timeout --foreground --kill-after=120 1800 bash scripts/smoke_win32.sh
  disable_emulation
fi

echo
echo "== Summary ($((SECONDS - started)) s in all)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All steps passed."
