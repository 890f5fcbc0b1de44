#!/usr/bin/env bash
# Translation speed: the time and peak memory of `vexlang il` on a generated
# program of about 20,000 lines, beside `luac5.4 -p` (parse only) on a Lua
# program of the same shape.
#   bench/translate/run.sh [BUILD_DIR] [ROUTINES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
n=${2:-950}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/../gen_compile.py" "$n" "$work"
echo "compile.pas: $(wc -l < "$work/compile.pas") lines, compile.lua: $(wc -l < "$work/compile.lua") lines"
measure() {
  local name=$1; shift
  /usr/bin/time -f "%e %U %M" -o "$work/time" "$@" > "$work/out.$name" 2>&1
  read -r secs user kb < "$work/time"
  printf '%-8s %6.2f s wall  %6.2f s user  %8d KB peak\n' "$name" "$secs" "$user" "$kb"
}
echo "vexlang = vexlang il compile.pas, luac = luac5.4 -p compile.lua"
for i in 1 2 3; do
  measure vexlang "$build/host/vexlang" il "$work/compile.pas"
  if command -v luac5.4 > /dev/null; then measure luac luac5.4 -p "$work/compile.lua"; fi
done
echo "IL: $(wc -c < "$work/out.vexlang") bytes"
