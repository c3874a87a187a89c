# shellcheck shell=bash
# shellcheck disable=SC2034,SC2120  # variables and options used by the scripts that source this file
# Shell helpers for running the win64 launcher under Wine: a private Xvfb display, a wineserver of
# our own (in the foreground, so its PID is ours to end), the Wine prefix, the stand-in program and
# waiting for the launcher's window. Sourced by scripts/demo.sh, scripts/smoke_win32.sh and
# bench/startup/startup.sh; the end-to-end tests have the same in Python (tests/e2e/wine_desktop.py).

WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
JOV_WINDOW_NAME="Jovarel Setup"

# wine_env PREFIX: the environment for Wine programs in PREFIX (quiet, no Mono or Gecko prompts).
wine_env() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# start_xvfb: starts Xvfb on a free display; sets XVFB_PID and DISPLAY.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# start_wineserver: starts the wineserver for $WINEPREFIX and waits until it listens; sets
# WINESERVER_PID. With "persistent" it stays after the last program ends, until ended by its PID.
start_wineserver() {
  local persistence=-p0
  [ "${1:-}" = persistent ] && persistence=-p
  mkdir -p "$WINEPREFIX"
  "$WINESERVER" -f "$persistence" >/dev/null 2>&1 &
  WINESERVER_PID=$!
  local tries=0
  # The server works in the folder of its socket, which it creates before it listens.
  until [ -S "$(readlink "/proc/$WINESERVER_PID/cwd" 2>/dev/null)/socket" ]; do
    kill -0 "$WINESERVER_PID" 2>/dev/null || { echo "wineserver did not start" >&2; return 1; }
    tries=$((tries + 1))
    [ $tries -lt 300 ] || { echo "wineserver did not listen" >&2; return 1; }
    sleep 0.1
  done
}

# stop_pid PID [SECONDS]: waits up to SECONDS (default 0) for PID to end, then ends it.
stop_pid() {
  local pid=$1 grace=${2:-0} waited=0
  [ -n "$pid" ] || return 0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((grace * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# prepare_prefix PREFIX: creates the Wine prefix once (10-20 s) and imports scripts/wine_prefix.reg
# whenever it has changed; later calls find the prefix ready.
prepare_prefix() {
  local settings wanted stamp="$1/.jov-ready"
  settings=$(realpath "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.reg")
  wanted=$(sha256sum "$settings" | cut -d' ' -f1)
  wine_env "$1"
  [ "$(cat "$stamp" 2>/dev/null)" = "$wanted" ] && return 0
  local log="$1.log" status=0
  echo "Preparing the Wine prefix $1 (log: $log) ..."
  start_wineserver || return 1
  if [ ! -f "$stamp" ]; then
    "$WINE64" wineboot -i >"$log" 2>&1 || status=$?
  fi
  if [ $status -eq 0 ]; then
    "$WINE64" regedit /S "Z:${settings//\//\\}" >>"$log" 2>&1 || status=$?
  fi
  stop_pid "$WINESERVER_PID" 60
  WINESERVER_PID=
  if [ $status -ne 0 ]; then
    echo "Preparing the Wine prefix failed ($status); see $log" >&2
    return 1
  fi
  echo "$wanted" >"$stamp"
}

# win64_standin: prints the path of the stand-in program (tools/standin/, x86_64 like the launcher
# run under wine64), which the win64 build puts beside its launcher; brings that target up to date.
win64_standin() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  {
    [ -f "$root/build/win64/CMakeCache.txt" ] || (cd "$root" && cmake --preset win64)
    cmake --build "$root/build/win64" --target standin
  } >&2 || return 1
  echo "$root/build/win64/standin.exe"
}

# find_launcher_window [SECONDS]: prints the id of the shown launcher window, waiting up to SECONDS
# (default 60); fails when it does not appear.
find_launcher_window() {
  local deadline=$((SECONDS + ${1:-60})) window
  while [ $SECONDS -lt $deadline ]; do
    window=$(xdotool search --onlyvisible --name "^${JOV_WINDOW_NAME}\$" 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
