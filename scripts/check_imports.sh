#!/usr/bin/env bash
# Checks a built JOV10S.exe: the expected PE kind (win32: PE32 for i386; win64: PE32+ for x86-64), the
# Windows GUI subsystem, and imports from Windows' known DLLs only. Windows takes a known DLL from
# System32 always, but looks for any other DLL in the program's folder first, where the medium may
# hold anything: other system DLLs are delay-loaded or loaded at run time from System32.
#   check_imports.sh win32|win64 JOV10S.exe
set -euo pipefail
kind=$1 exe=$2

case $kind in
  win32) objdump=i686-w64-mingw32-objdump format=pei-i386 magic=PE32 ;;
  win64) objdump=x86_64-w64-mingw32-objdump format=pei-x86-64 magic=PE32+ ;;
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
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort -u)
for dll in $imports; do
  [[ " ${system_dlls[*]} " == *" $dll "* ]] || faults+=("imports $dll")
done

if [ ${#faults[@]} -gt 0 ]; then
  printf 'FAIL %s: %s\n' "$exe" "$(IFS=';'; echo "${faults[*]}")" >&2
  exit 1
fi
echo "ok   $exe: $format, $magic, Windows GUI, imports $(echo "$imports" | paste -sd, -)"
