#!/usr/bin/env bash
# Peak memory of the whole pipeline of an introduction: for each kind of generated document (the
# benchmarks' generator, through rtfsample; PIPELINE_KINDS="plain tables" picks some) at 4 MB and at
# 11.9 MB, just under the loader's cap (a generated "12 MB" is a few bytes over it and is not read),
# the peak resident set of `pipelinepeak` loading, reading, laying out and building the accessible
# text of it. The process's own baseline counts too (a one-word document's line). Each row shows the
# peak after each stage and the stage that added the most.
#
# Two bounds. The target is 8 x the file's size + 16 MB: a kind over it is marked "over" with the
# stage that costs it. The limit is 96 x the file's size + 64 MB: what the loader's cap
# (kMaxIntroductionBytes, 12 MB) relies on to keep the 32-bit launcher near 1.2 GB at most; the script
# exits non-zero when a document goes over the limit (or over the target with PIPELINE_STRICT=1).
#   bench/pipeline_peak_memory.sh [BUILD_DIR] [MEGABYTES...]   (defaults: build/native, 4 11.9)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:-$root/build/native}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(4 11.9)
pipelinepeak=$build/bench/pipelinepeak
rtfsample=$build/bench/rtfsample
for tool in "$pipelinepeak" "$rtfsample"; do
  [ -x "$tool" ] || { echo "No $tool: build it with: cmake --preset native && cmake --build --preset native" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '{\\rtf1 x}' > "$work/tiny.rtf"
read -r _ _ _ _ _ baseline < <("$pipelinepeak" "$work/tiny.rtf")
awk -v k="$baseline" 'BEGIN { printf "process baseline (a one-word document): %.1f MB\n\n", k / 1024 }'
printf '%-24s %8s %8s %9s %10s %9s %9s %9s  %s\n' kind 'file MB' 'read MB' 'layout MB' 'access. MB' 'target MB' 'limit MB' 'peak/file' ''
over=0
read -r -a kinds <<< "${PIPELINE_KINDS:-plain formatting paragraphs tables merged-rows dense-cells tab-stops color-runs list-styles empty-paragraphs letter-runs styled-empty-paragraphs invalid-pictures invalid-picture-cells hex-pictures png-pictures bmp-pictures wmf-pictures emf-pictures jpeg-pictures list-paragraphs notes links fonts list-definitions bookmarks old-style-numbering lone-cells}"
for kind in "${kinds[@]}"; do
  for size in "${sizes[@]}"; do
    file=$work/$kind-$size.rtf
    "$rtfsample" "$kind" "$size" "$file"
    bytes=$(stat -c %s "$file")
    if ! stages=$("$pipelinepeak" "$file"); then
      printf '%-24s %8s  not read (over the loader'"'"'s cap?)\n' "$kind" "$size"
      over=1
      continue
    fi
    read -r _ read _ layout _ accessible <<< "$stages"
    target=$(( 8 * bytes + 16 * 1024 * 1024 )) limit=$(( 96 * bytes + 64 * 1024 * 1024 )) peak=$(( accessible * 1024 ))
    verdict=ok
    if [ "$peak" -gt "$target" ]; then
      # The stage that added the most to the peak.
      stage=read cost=$(( read - baseline ))
      [ $(( layout - read )) -gt "$cost" ] && stage=layout cost=$(( layout - read ))
      [ $(( accessible - layout )) -gt "$cost" ] && stage=accessible
      verdict="over ($stage)"
      [ "${PIPELINE_STRICT:-0}" = 1 ] && over=1
    fi
    if [ "$peak" -gt "$limit" ]; then verdict="OVER THE LIMIT ($stage)"; over=1; fi
    awk -v k="$kind" -v b="$bytes" -v r="$read" -v l="$layout" -v a="$accessible" -v t="$target" -v m="$limit" -v v="$verdict" 'BEGIN {
      M = 1048576; printf "%-24s %8.2f %8.1f %9.1f %10.1f %9.1f %9.1f %9.2f  %s\n", k, b / M, r / 1024, l / 1024, a / 1024, t / M, m / M, a * 1024 / b, v }'
    rm -f "$file"
  done
done
exit "$over"
