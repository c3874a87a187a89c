#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, ASan, UBSan) and runs each one for a bounded
# time on a copy of its seed corpus (fuzz/corpus/<target>/). Exits non-zero when a target crashes,
# leaks, times out on one input or runs out of memory; the reproducer lands in the work folder.
#
#   scripts/fuzz.sh [target...]      (default: every *_fuzzer target)
#   FUZZ_SECONDS   time per target (default 120)
#   FUZZ_BUILD_DIR build folder (default build/fuzz)
#   FUZZ_WORK_DIR  corpus copies and crash files (default <build>/fuzz-work)
#   FUZZ_CMAKE_ARGS extra configure arguments (e.g. -DJOV_WERROR=OFF)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
work="${FUZZ_WORK_DIR:-$build/fuzz-work}"
seconds="${FUZZ_SECONDS:-120}"

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$root"/fuzz/*_fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# shellcheck disable=SC2086
cmake --preset fuzz -B "$build" -S "$root" ${FUZZ_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  binary="$(find "$build" -name "$target" -type f -perm -u+x | head -n 1)"
  if [ -z "$binary" ]; then
    echo "fuzz: no binary for $target" >&2
    status=1
    continue
  fi
  corpus="$work/$target/corpus"
  artifacts="$work/$target/artifacts"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$root/fuzz/corpus/$target" ]; then cp -n "$root/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true; fi
  echo "fuzz: $target for ${seconds}s"
  if ! ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" > "$work/$target/log.txt" 2>&1; then
    echo "fuzz: $target FAILED; see $work/$target/log.txt and $artifacts/" >&2
    tail -n 40 "$work/$target/log.txt" >&2
    status=1
  else
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$work/$target/log.txt" | sed "s/^/fuzz: $target /" || true
  fi
done
exit "$status"
