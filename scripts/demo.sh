#!/usr/bin/env bash
# Command 1: shows the launcher at work. Installs what is missing, builds JOV10S.exe (win64 and win32),
# lays out a demo installation medium in build/medium and starts the launcher from it under Wine:
# on $DISPLAY when there is one (the buttons start stand-ins that show how they were called and log
# it to build/medium/standin.log), otherwise on a fresh Xvfb display, saving a screenshot to
# build/medium-screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/wine_lib.sh
source scripts/wine_lib.sh

bash scripts/deps.sh

echo "Building JOV10S.exe (win64 and win32) ..."
mkdir -p build
for preset in win64 win32; do
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset"; } >"build/$preset.log" 2>&1; then
    tail -n 40 "build/$preset.log"
    echo "The $preset build failed; the whole log is in $root/build/$preset.log" >&2
    exit 1
  fi
done

medium=$root/build/medium
standin=$(win64_standin)
rm -rf "$medium" build/disc
python3 scripts/make_medium.py --standins "$standin" --demo-dir demo --launcher build/win64/JOV10S.exe \
  --out "$medium" >/dev/null
echo "Demo medium: $medium"
# The disc as it would ship: the win32 launcher, with the same stand-ins, and its image.
python3 scripts/make_medium.py --standins "$standin" --demo-dir demo --launcher build/win32/JOV10S.exe \
  --out build/disc --iso build/JOV10-demo.iso

XVFB_PID=
WINESERVER_PID=
launcher_pid=
cleanup() {
  stop_pid "$launcher_pid"
  stop_pid "$WINESERVER_PID" 20
  stop_pid "$XVFB_PID"
}
trap cleanup EXIT
prepare_prefix "$root/build/wineprefix"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting the launcher on $DISPLAY; close it with its exit button or Alt+F4."
  start_wineserver
  (cd "$medium" && exec "$WINE64" "$medium/JOV10S.exe") &
  launcher_pid=$!
  status=0
  wait "$launcher_pid" || status=$?
  launcher_pid=
  echo "The launcher ended with code $status. What the buttons started: $medium/standin.log"
  exit 0
fi

echo "No display: starting the launcher on a private Xvfb display."
start_xvfb
start_wineserver
(cd "$medium" && exec "$WINE64" "$medium/JOV10S.exe") >/dev/null 2>&1 &
launcher_pid=$!
if ! window=$(find_launcher_window 60); then
  echo "The launcher's window did not appear within 60 s." >&2
  exit 1
fi
sleep 2  # let it finish painting
screenshot=$root/build/medium-screenshot.png
import -window "$window" "$screenshot"
echo "Screenshot of the launcher: $screenshot"
