#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and the demo need. Idempotent and quiet:
# when everything is there it does nothing; otherwise it updates the package lists once and installs
# only what is missing. Runs as root (or through sudo).
set -euo pipefail

packages=(
  cmake make g++ binutils python3                     # native build and test scripts
  googletest libgtest-dev libbenchmark-dev            # unit tests and benchmarks
  clang libclang-rt-14-dev                            # fuzz targets, sanitizer runtimes
  mingw-w64                                           # JOV10S.exe (i686 and x86_64), stand-ins
  wine64 fonts-wine fonts-liberation fonts-noto-core  # running the win64 program (Noto: Vietnamese)
  xvfb xdotool x11-utils xclip imagemagick            # display, input, window facts, screenshots
  xorriso osslsigncode openssl                        # the disc image, signing the launcher
  openbox                                             # a window manager for the show-command test
  time                                                # peak memory of reading (bench/rtf_peak_memory.sh)
)

missing=()
for package in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
