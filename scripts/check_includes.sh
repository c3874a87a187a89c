#!/usr/bin/env bash
# Checks the include lines of the tree against its layering, and names every line that breaks it:
#   1. outside a win/ folder no file includes a Windows header (Win32, COM, GDI, GDI+) or a header
#      from a win/ folder, which would bring one in: Windows programs (the launcher's entry, the
#      stand-in, the test helpers) live in win/ folders too. Likewise POSIX and X11 headers stay in
#      posix/ folders (the code page converter outside Windows);
#   2. nothing under richtext/, its win/ folder included, includes the application (intro/, forms/,
#      app/, widgets/, launch/): the view's control of the forms layer lives in widgets/win/.
# Usage: scripts/check_includes.sh [ROOT]   (default: the checkout this script lies in)
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# Windows headers: Win32 and its COM, GDI and GDI+ families, by name.
windows='#[[:space:]]*include[[:space:]]*[<"]('
windows+='windows|windowsx|win[a-z0-9]*|ole[a-z0-9]*|objbase|objidl|oaidl|ocidl|unknwn|combaseapi|comdef|propidl'
windows+='|servprov|initguid|guiddef|rpc[a-z]*|commctrl|commdlg|shellapi|shlobj|shlwapi|shobjidl|uxtheme|vssym32'
windows+='|dwmapi|gdiplus[a-z]*|richedit|uiautomation[a-z]*|d2d1[a-z0-9_]*|dwrite[a-z0-9_]*|imm|mmsystem|tchar'
windows+='|strsafe|psapi|tlhelp32|dbghelp|delayimp|ntdef|ntstatus'
windows+=')\.h[>"]'
posix='#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dlfcn|pthread|iconv|langinfo|sys/[a-z_]+|X11/[A-Za-z_]+)\.h>'
win_header='#[[:space:]]*include[[:space:]]*"([a-z_]+/)+win/'

faults=0
report() {  # report RULE: the grep lines read from stdin, each a fault of RULE
  local line
  while IFS= read -r line; do
    echo "$line   <- $1"
    faults=$((faults + 1))
  done
}

mapfile -t sources < <(find . \( -path ./build -o -path ./.git \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.c' \) -print | sed 's|^\./||' | sort)
portable=()
not_posix=()
richtext=()
for file in "${sources[@]}"; do
  [[ $file =~ (^|/)win/ ]] || portable+=("$file")
  [[ $file =~ (^|/)posix/ ]] || not_posix+=("$file")
  if [[ $file == richtext/* ]]; then richtext+=("$file"); fi
done

if [ ${#portable[@]} -gt 0 ]; then
  report "a Windows header outside win/" < <(grep -HnE "$windows" "${portable[@]}" || true)
  report "a win/ header outside win/" < <(grep -HnE "$win_header" "${portable[@]}" || true)
fi
report "a POSIX header outside posix/" < <(grep -HnE "$posix" "${not_posix[@]}" || true)
if [ ${#richtext[@]} -gt 0 ]; then
  report "the rich text includes the application" < <(
    grep -HnE '#[[:space:]]*include[[:space:]]*"(intro|forms|app|widgets|launch)/' "${richtext[@]}" || true)
fi

if [ $faults -gt 0 ]; then
  echo "$faults include line(s) break the layering"
  exit 1
fi
echo "Include lines: ${#portable[@]} portable files without platform headers, ${#richtext[@]} rich-text files within their layer"
