#!/usr/bin/env bash
# Writes a large PascalScript program and a Lua program of the same shape: N
# routines of about twenty lines each (arithmetic, comparisons, a counting loop
# with an if, a while loop, string building, a case/if chain, calls of the
# previous routine), then a main block that calls them all.
#   gen.sh N OUTDIR   ->  OUTDIR/big.pas, OUTDIR/big.lua
set -euo pipefail
n=${1:-1000}
out=${2:-.}
pas=$out/big.pas
lua=$out/big.lua
{
  echo "var total: Integer;"
  echo "function F0(a: Integer; b: Integer): Integer; begin Result := a + b end;"
  for ((k = 1; k <= n; k++)); do
    p=$((k - 1))
    cat <<PAS
function F$k(a: Integer; b: Integer): Integer;
var x, y, i: Integer; s: String;
begin
  x := a * 3 + (b - $k) div 2;
  y := 0;
  for i := 1 to 10 do
  begin
    if (x > y) and (i mod 3 = 0) then
      y := y + x * i - F$p(i, y)
    else
      y := y - 1;
  end;
  while y > 100 do y := y div 2;
  s := 'value ' + IntToStr(y) + ' of F$k';
  case y of
    0: x := 1;
    1..5: x := 2;
  else x := -(x + $k) end;
  Result := x + y;
end;

PAS
  done
  echo "begin"
  echo "  total := 0;"
  for ((k = 1; k <= n; k++)); do echo "  total := total + F$k($k, total mod 7);"; done
  echo "end."
} > "$pas"
{
  echo "local total"
  echo "function F0(a, b) return a + b end"
  for ((k = 1; k <= n; k++)); do
    p=$((k - 1))
    cat <<LUA
function F$k(a, b)
  local x, y, s
  x = a * 3 + (b - $k) // 2
  y = 0
  for i = 1, 10 do
    if (x > y) and (i % 3 == 0) then
      y = y + x * i - F$p(i, y)
    else
      y = y - 1
    end
  end
  while y > 100 do y = y // 2 end
  s = 'value ' .. tostring(y) .. ' of F$k'
  if y == 0 then
    x = 1
  elseif y >= 1 and y <= 5 then
    x = 2
  else x = -(x + $k) end
  return x + y
end

LUA
  done
  echo "total = 0"
  for ((k = 1; k <= n; k++)); do echo "total = total + F$k($k, total % 7)"; done
} > "$lua"
