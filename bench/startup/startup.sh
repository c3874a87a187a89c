#!/usr/bin/env bash
# Start-up time of the launcher under Wine: from starting the process to its window "Jovarel Setup"
# being mapped, on a private Xvfb display, with the wineserver and the prefix's services kept running
# between runs so that each run measures the program rather than Wine's own start. Prints every run
# and the median.
#   bench/startup/startup.sh [RUNS] [JOV10S.exe] [bare]   (defaults: 7, build/win64/JOV10S.exe)
# "bare" leaves gioithieu.rtf out of the medium: the window without loading the introduction.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=scripts/wine_lib.sh
source "$root/scripts/wine_lib.sh"
runs=${1:-7}
launcher=$(realpath "${2:-$root/build/win64/JOV10S.exe}")
[ -f "$launcher" ] || { echo "No $launcher: build it with: cmake --preset win64 && cmake --build --preset win64" >&2; exit 1; }

work=$(mktemp -d)
standin=$(win64_standin)
medium_options=()
[ "${3:-}" = bare ] && medium_options+=(--no-introduction --allow-missing)
python3 "$root/scripts/make_medium.py" --standins "$standin" --demo-dir "$root/demo" --launcher "$launcher" \
  --out "$work/medium" "${medium_options[@]}" >/dev/null

XVFB_PID=
WINESERVER_PID=
launcher_pid=
cleanup() {
  stop_pid "$launcher_pid" 5
  stop_pid "$WINESERVER_PID" 5
  stop_pid "$XVFB_PID"
  rm -rf "$work"
}
trap cleanup EXIT
prepare_prefix "$root/build/wineprefix"
start_xvfb
start_wineserver persistent

# A first, unmeasured run starts the prefix's services.
measure() {
  local begun=$EPOCHREALTIME
  (cd "$work/medium" && exec "$WINE64" "$work/medium/JOV10S.exe") >/dev/null 2>&1 &
  launcher_pid=$!
  find_launcher_window 60 >/dev/null || { echo "the window did not appear" >&2; return 1; }
  local shown=$EPOCHREALTIME
  stop_pid "$launcher_pid"
  launcher_pid=
  # Wait until the window is gone before the next run.
  while xdotool search --onlyvisible --name "^${JOV_WINDOW_NAME}\$" >/dev/null 2>&1; do sleep 0.05; done
  awk -v a="$begun" -v b="$shown" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }'
}

measure >/dev/null
times=()
for run in $(seq 1 "$runs"); do
  ms=$(measure)
  times+=("$ms")
  echo "run $run: $ms ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "start to window shown under Wine: median $median ms over $runs runs (min $(printf '%s\n' "${times[@]}" | sort -n | head -n1) ms, max $(printf '%s\n' "${times[@]}" | sort -n | tail -n1) ms)"
