#!/usr/bin/env bash
# Checks the include lines of the tree (and the link lines of its layers) against its layering, and
# names every line that breaks it:
#   1. outside a win/ folder no file includes a Windows header (Win32, COM, GDI, GDI+) or a header
#      from a win/ folder, which would bring one in: Windows programs (the launcher's entry, the
#      stand-in, the test helpers) live in win/ folders too. Likewise POSIX and X11 headers stay in
#      posix/ folders (the code page converter outside Windows);
#   2. each layer includes only itself and the layers below it, win/ folders included (an arrow
#      points from a layer to one above it):
#        common <- launch;   common <- forms <- widgets <- intro <- app;   common <- richtext <- widgets, intro
#      so nothing under richtext/ includes the application (intro/, forms/, app/, widgets/, launch/):
#      the view's control of the forms layer lives in widgets/win/. The programs around the layers
#      (tests/, bench/, fuzz/, tools/) may include any of them. A layer's libraries (jov_<layer>,
#      jov_<layer>_win, in its CMakeLists.txt) link only the libraries of the layers below it.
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
# The layers each layer may include besides itself.
declare -A below=(
  [common]=""
  [launch]="common"
  [forms]="common"
  [richtext]="common"
  [widgets]="common forms richtext"
  [intro]="common forms richtext widgets"
  [app]="common launch forms richtext widgets intro"
)
portable=()
not_posix=()
declare -A layer_files=()
for file in "${sources[@]}"; do
  [[ $file =~ (^|/)win/ ]] || portable+=("$file")
  [[ $file =~ (^|/)posix/ ]] || not_posix+=("$file")
  layer=${file%%/*}
  if [[ -v "below[$layer]" ]]; then layer_files[$layer]+="$file"$'\n'; fi
done

if [ ${#portable[@]} -gt 0 ]; then
  report "a Windows header outside win/" < <(grep -HnE "$windows" "${portable[@]}" || true)
  report "a win/ header outside win/" < <(grep -HnE "$win_header" "${portable[@]}" || true)
fi
report "a POSIX header outside posix/" < <(grep -HnE "$posix" "${not_posix[@]}" || true)
layered=0
for layer in "${!below[@]}"; do
  above=()
  for other in "${!below[@]}"; do
    [[ $other == "$layer" || " ${below[$layer]} " == *" $other "* ]] || above+=("$other")
  done
  files=()
  [[ -v "layer_files[$layer]" ]] && mapfile -t files < <(printf '%s' "${layer_files[$layer]}")
  layered=$((layered + ${#files[@]}))
  [ ${#above[@]} -gt 0 ] || continue
  alternatives=$(IFS='|'; echo "${above[*]}")
  if [ ${#files[@]} -gt 0 ]; then
    rule="$layer/ includes a layer not below it"
    [ "$layer" = richtext ] && rule="the rich text includes the application"
    report "$rule" < <(grep -HnE "#[[:space:]]*include[[:space:]]*\"($alternatives)/" "${files[@]}" || true)
  fi
  # Its libraries (jov_<layer>, jov_<layer>_win) link only the libraries of the layers below.
  if [ -f "$layer/CMakeLists.txt" ]; then
    report "$layer/ links a layer not below it" < <(
      grep -HnE "target_link_libraries\(jov_$layer(_win)?[[:space:]][^)#]*\bjov_($alternatives)(_win)?\b" \
        "$layer/CMakeLists.txt" || true)
  fi
done

if [ $faults -gt 0 ]; then
  echo "$faults line(s) break the layering"
  exit 1
fi
echo "Include lines: ${#portable[@]} portable files without platform headers, $layered files of the layers within them"
