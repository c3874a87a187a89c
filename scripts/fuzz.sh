#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, ASan, UBSan) and runs each one for a bounded
# time, growing a corpus in the work folder from its seeds: fuzz/corpus/<target>/; for both RTF
# targets fuzz/corpus/rtf_reader_fuzzer/, the real-world samples in ../shared/rtf-samples/ when they
# are there and a dictionary of the reader's control words; for the layout parser tests/data/layout/.
# Exits non-zero when a target crashes, leaks, times out on one input or runs out of memory; the
# reproducer lands in the work folder.
#
#   scripts/fuzz.sh [TARGET[:SECONDS]...]   (default: every *_fuzzer target, FUZZ_SECONDS each)
#   e.g. nice -n 19 scripts/fuzz.sh rtf_reader_fuzzer:3600 rtf_writers_fuzzer:900
#   FUZZ_SECONDS   time per target without its own (default 90; CI runs the default)
#   FUZZ_MAX_LEN   largest input in bytes (default 4096: small inputs run fast, and every fault
#                  found so far needed far fewer bytes)
#   FUZZ_BUILD_DIR build folder (default build/fuzz)
#   FUZZ_WORK_DIR  grown corpora, dictionary and crash files (default <build>/fuzz-work)
#   FUZZ_CMAKE_ARGS extra configure arguments (e.g. -DJOV_WERROR=OFF)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
work="${FUZZ_WORK_DIR:-$build/fuzz-work}"
default_seconds="${FUZZ_SECONDS:-90}"
max_len="${FUZZ_MAX_LEN:-4096}"
samples="$root/../shared/rtf-samples/files"

requests=("$@")
if [ "${#requests[@]}" -eq 0 ]; then
  for source in "$root"/fuzz/*_fuzzer.cpp; do requests+=("$(basename "$source" .cpp)"); done
fi
targets=()
for request in "${requests[@]}"; do targets+=("${request%%:*}"); done

# shellcheck disable=SC2086
cmake --preset fuzz -B "$build" -S "$root" ${FUZZ_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}" rtf_dictionary
mkdir -p "$work"
"$build/fuzz/rtf_dictionary" > "$work/rtf.dict"

status=0
for request in "${requests[@]}"; do
  target="${request%%:*}"
  seconds="$default_seconds"
  if [ "$request" != "$target" ]; then seconds="${request#*:}"; fi
  binary="$build/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: no binary for $target" >&2
    status=1
    continue
  fi
  corpus="$work/$target/corpus"
  artifacts="$work/$target/artifacts"
  mkdir -p "$corpus" "$artifacts"
  # The first folder is the one libFuzzer adds to; the others only seed it.
  dirs=("$corpus")
  extra=()
  case "$target" in
    rtf_*)
      dirs+=("$root/fuzz/corpus/rtf_reader_fuzzer")
      if [ -d "$samples" ]; then dirs+=("$samples"); fi
      extra+=(-dict="$work/rtf.dict")
      ;;
    layout_*) dirs+=("$root/tests/data/layout") ;;
    *) if [ -d "$root/fuzz/corpus/$target" ]; then dirs+=("$root/fuzz/corpus/$target"); fi ;;
  esac
  echo "fuzz: $target for ${seconds}s"
  # A small quarantine keeps use-after-free checks for inputs this size and the peak memory low.
  if ! ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=16" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len="$max_len" \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" "${dirs[@]}" \
      > "$work/$target/log.txt" 2>&1; then
    echo "fuzz: $target FAILED; see $work/$target/log.txt and $artifacts/" >&2
    tail -n 40 "$work/$target/log.txt" >&2
    status=1
  else
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$work/$target/log.txt" \
      | sed "s/^/fuzz: $target /" || true
  fi
done
exit "$status"
