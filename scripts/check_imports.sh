#!/usr/bin/env bash
# Checks a built JOV10S.exe: the expected PE kind (win32: PE32 for i386; win64: PE32+ for x86-64), the
# Windows GUI subsystem, the whole address space (large address aware), imports from Windows' known
# DLLs only, and a load configuration whose DependentLoadFlags hold LOAD_LIBRARY_SEARCH_SYSTEM32.
# Windows takes a known DLL from System32 always, but looks for any other DLL in the program's folder
# first, where the medium may hold anything: other system DLLs are delay-loaded or loaded at run time
# from System32, and the DLLs that the imported ones import come from System32 too (Windows 10 1607
# and later) by the load configuration.
#   check_imports.sh win32|win64 JOV10S.exe
set -euo pipefail
kind=$1 exe=$2

case $kind in
  # The load configuration's size and where its DependentLoadFlags lie in it.
  win32) objdump=i686-w64-mingw32-objdump format=pei-i386 magic=PE32 config_size=64 flags_at=54 ;;
  win64) objdump=x86_64-w64-mingw32-objdump format=pei-x86-64 magic=PE32+ config_size=112 flags_at=78 ;;
  *) echo "usage: $0 win32|win64 EXE" >&2; exit 2 ;;
esac
[ -f "$exe" ] || { echo "FAIL $exe: missing" >&2; exit 1; }

# Known DLLs of every Windows from 7 on (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs).
system_dlls=(advapi32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
  psapi.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll ws2_32.dll)

headers=$("$objdump" -p "$exe" 2>&1) || { echo "FAIL $exe: not a $format file" >&2; exit 1; }
faults=()
grep -q "file format $format\$" <<<"$headers" || faults+=("not $format")
grep -Eq "^Magic[[:space:]]+[0-9a-f]+[[:space:]]+\(${magic//+/\\+}\)" <<<"$headers" || faults+=("not $magic")
grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$headers" || faults+=("not a GUI program")
grep -q '^[[:space:]]*large address aware$' <<<"$headers" || faults+=("not large address aware")
# "Entry a <rva> <size> Load Configuration Directory"; its bytes as one hex string.
read -r config_rva config_bytes < <(sed -n 's/^Entry a \([0-9a-f]*\) \([0-9a-f]*\) Load Configuration Directory$/\1 \2/p' <<<"$headers")
if [ "$((16#${config_bytes:-0}))" -ne "$config_size" ]; then
  faults+=("no load configuration of $config_size bytes")
else
  base=$((16#$(sed -n 's/^ImageBase[[:space:]]*//p' <<<"$headers")))
  start=$((base + 16#$config_rva))
  config=$("$objdump" -s --start-address="$start" --stop-address="$((start + config_size))" "$exe" |
    sed -n 's/^ [0-9a-f]\+ \(\([0-9a-f]\{2,8\} \)\{1,4\}\).*/\1/p' | tr -d ' \n')
  flags=${config:$((2 * flags_at)):4}
  # Little-endian: 0x0800 is the bytes 00 08.
  [ "${config:0:8}" = "$(printf '%02x000000' "$config_size")" ] && [ $((16#${flags:2:2}${flags:0:2} & 0x800)) -ne 0 ] ||
    faults+=("the load configuration's DependentLoadFlags lack LOAD_LIBRARY_SEARCH_SYSTEM32 (0x800)")
fi
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort -u)
for dll in $imports; do
  [[ " ${system_dlls[*]} " == *" $dll "* ]] || faults+=("imports $dll")
done

if [ ${#faults[@]} -gt 0 ]; then
  printf 'FAIL %s: %s\n' "$exe" "$(IFS=';'; echo "${faults[*]}")" >&2
  exit 1
fi
echo "ok   $exe: $format, $magic, Windows GUI, large address aware, dependents from System32, imports $(echo "$imports" | paste -sd, -)"
