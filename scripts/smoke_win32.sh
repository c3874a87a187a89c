#!/usr/bin/env bash
# Smoke test of the shipped 32-bit program, build/win32/JOV10S.exe, on Linux: 32-bit code runs here
# only through qemu-i386 (user-mode emulation) under Debian's 32-bit Wine loader, so this is slow
# (about seven minutes the first time, half of it preparing the prefix's 32-bit side; the window takes
# three minutes to show); scripts/test.sh runs it last, as root. It shows the launcher on a demo medium on a
# private Xvfb display, checks that the window appears with its size, saves build/win32-smoke.png,
# clicks the user-guide button (the stand-in must log the reader's call) and the exit button, and
# expects exit code 0.
#
# Needs root: it installs qemu-user-static and wine32:i386, and registers qemu-i386 with binfmt_misc for
# the run only. The registration is switched off again on every way out (failure, Ctrl+C, TERM from a
# time-out): while it is on, every new 64-bit Wine prefix on the machine also prepares a 32-bit side
# under emulation, which takes minutes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/wine_lib.sh
source scripts/wine_lib.sh
[ "$(id -u)" -eq 0 ] || { echo "Run as root: it registers qemu-i386 with binfmt_misc." >&2; exit 1; }

WINE32=/usr/lib/wine/wine
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386

bash scripts/deps.sh
if [ ! -x "$WINE32" ] || [ ! -x /usr/bin/qemu-i386-static ]; then
  echo "Installing qemu-user-static and wine32:i386 ..."
  export DEBIAN_FRONTEND=noninteractive
  dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq qemu-user-static wine32:i386 >/dev/null
fi

if [ ! -f build/win32/JOV10S.exe ]; then
  cmake --preset win32 >/dev/null && cmake --build --preset win32 >/dev/null
fi
medium=$root/build/medium-win32
standin=$(win64_standin)
rm -rf "$medium"
python3 scripts/make_medium.py --standins "$standin" --demo-dir demo --launcher build/win32/JOV10S.exe \
  --out "$medium"

XVFB_PID=
WINESERVER_PID=
launcher_pid=
prefix=$root/build/wineprefix-win32
# The prefix's services outlive a killed wineserver under emulation: end every process of this prefix.
end_prefix_processes() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if grep -qzxF "WINEPREFIX=$prefix" "$environ" 2>/dev/null; then
      environ=${environ%/environ}
      kill -9 "${environ#/proc/}" 2>/dev/null || true
    fi
  done
}
# The emulator's registration goes first: ending the programs may take long enough under load for a
# time-out's final KILL to cut the rest short.
cleanup() {
  set +e
  if [ -f "$entry" ]; then echo 0 >"$entry"; fi
  stop_pid "$launcher_pid"
  stop_pid "$WINESERVER_PID" 20
  end_prefix_processes
  stop_pid "$XVFB_PID"
}
trap cleanup EXIT
# Signals end the script through exit, so the EXIT trap runs for them too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Register i386 ELF programs with qemu for this run (the standard magic and mask of i386 ELF files).
mountpoint -q "$binfmt" || mount -t binfmt_misc binfmt_misc "$binfmt"
if [ ! -f "$entry" ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    >"$binfmt/register"
fi
echo 1 >"$entry"

# qemu must reserve the whole 32-bit address space up front: Wine maps its shared user data at a fixed
# address near 2 GB, which otherwise may already hold the emulator's own mappings (c0000018).
export QEMU_RESERVED_VA=0xffff0000

# A 64-bit prefix whose 32-bit side is emulated (a pure 32-bit prefix takes far longer to prepare).
wine_env "$prefix"
start_wineserver persistent
# prepare_emulated_prefix: wineboot and our settings into a fresh $prefix.
prepare_emulated_prefix() {
  timeout 900 "$WINE64" wineboot -i >"$prefix.log" 2>&1 &&
    "$WINE64" regedit /S "Z:${root//\//\\}\\scripts\\wine_prefix.reg" >>"$prefix.log" 2>&1
}
if [ ! -f "$prefix/.jov-ready" ]; then
  echo "Preparing $prefix with its 32-bit side under emulation (several minutes) ..."
  # Under emulation wineboot now and then stops early ("could not load kernel32.dll", c0000135) on a
  # fresh prefix; a second try from scratch has always gone through.
  if ! prepare_emulated_prefix; then
    echo "Preparing the prefix failed (log: $prefix.log); trying once more from scratch ..."
    stop_pid "$WINESERVER_PID" 20
    end_prefix_processes
    rm -rf "$prefix"
    start_wineserver persistent
    prepare_emulated_prefix
  fi
  touch "$prefix/.jov-ready"
fi

start_xvfb
begun=$SECONDS
(cd "$medium" && exec "$WINE32" "$medium/JOV10S.exe") >"$root/build/win32-smoke.log" 2>&1 &
launcher_pid=$!
if ! window=$(find_launcher_window 600); then
  echo "FAILED: the 32-bit launcher's window did not appear within 600 s" >&2
  exit 1
fi
echo "The window appeared after $((SECONDS - begun)) s."
sleep 20  # emulated painting is slow
import -window "$window" "$root/build/win32-smoke.png"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "Window $window, size $size; screenshot: $root/build/win32-smoke.png"
[ "$size" = 743x449 ] || { echo "FAILED: expected a 743x449 window" >&2; exit 1; }

# click X Y: a left click at a point of the window's client area.
click() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 1
  xdotool click 1
}
click 113 104  # the user-guide button
for _ in $(seq 120); do [ -s "$medium/standin.log" ] && break; sleep 1; done
echo "Stand-in log: $(cat "$medium/standin.log" 2>/dev/null || echo '(none)')"
grep -q 'hdsd.pdf' "$medium/standin.log" 2>/dev/null || { echo "FAILED: the reader was not started" >&2; exit 1; }

# The stand-in's window may hold the focus now; the exit button needs only a click.
click 113 319  # the exit button
status=0
for _ in $(seq 120); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 1; done
if kill -0 "$launcher_pid" 2>/dev/null; then
  echo "FAILED: the launcher did not end after its exit button" >&2
  exit 1
fi
wait "$launcher_pid" || status=$?
launcher_pid=
echo "The 32-bit launcher ended with code $status."
[ "$status" -eq 0 ]
echo "Smoke test of build/win32/JOV10S.exe passed."
