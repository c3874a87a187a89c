#!/usr/bin/env bash
# Peak memory of reading RTF: for each kind of generated document (the benchmarks' generator, through
# rtfsample; RTF_KINDS="dense-cells color-runs" picks some) at 1, 10 and 50 MB, the peak resident set of `rtfdump --quiet` reading it onto the view's
# starting style sheet, against the bound of 4 x the file's size + 8 MB. The process's own baseline
# (the program, the C++ runtime, the layout resource) counts too; it is printed on its own line.
# Exits non-zero when a document goes over the bound.
#   bench/rtf_peak_memory.sh [BUILD_DIR] [MEGABYTES...]   (defaults: build/native, 1 10 50)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:-$root/build/native}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 50)
rtfdump=$build/tools/rtfdump
rtfsample=$build/bench/rtfsample
for tool in "$rtfdump" "$rtfsample"; do
  [ -x "$tool" ] || { echo "No $tool: build it with: cmake --preset native && cmake --build --preset native" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "No /usr/bin/time (Debian package 'time')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak resident set of reading $1, in KiB.
peak_kib() {
  /usr/bin/time -f %M -o "$work/time" "$rtfdump" --quiet "$1"
  cat "$work/time"
}

printf '{\\rtf1 x}' > "$work/tiny.rtf"
baseline=$(peak_kib "$work/tiny.rtf")
awk -v k="$baseline" 'BEGIN { printf "process baseline (a one-word document): %.1f MB\n\n", k / 1024 }'
printf '%-24s %12s %10s %10s %8s  %s\n' kind 'file MB' 'peak MB' 'bound MB' 'peak/file' ''
over=0
read -r -a kinds <<< "${RTF_KINDS:-plain formatting paragraphs tables merged-rows dense-cells tab-stops color-runs list-styles empty-paragraphs letter-runs styled-empty-paragraphs invalid-pictures invalid-picture-cells hex-pictures png-pictures bmp-pictures wmf-pictures emf-pictures jpeg-pictures list-paragraphs notes links fonts list-definitions bookmarks old-style-numbering lone-cells document-styles long-link ddb-picture}"
for kind in "${kinds[@]}"; do
  for size in "${sizes[@]}"; do
    file=$work/$kind-$size.rtf
    "$rtfsample" "$kind" "$size" "$file"
    bytes=$(stat -c %s "$file")
    peak=$(( $(peak_kib "$file") * 1024 ))
    bound=$(( 4 * bytes + 8 * 1024 * 1024 ))
    verdict=ok
    if [ "$peak" -gt "$bound" ]; then verdict=OVER; over=1; fi
    awk -v k="$kind" -v b="$bytes" -v p="$peak" -v l="$bound" -v v="$verdict" 'BEGIN {
      m = 1048576; printf "%-24s %12.2f %10.1f %10.1f %8.2f  %s\n", k, b / m, p / m, l / m, p / b, v }'
    rm -f "$file"
  done
done
exit "$over"
