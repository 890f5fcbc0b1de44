#!/usr/bin/env python3
"""Writes one large program in PascalScript, Lua and Python, of the same shape:
N routines of about twenty lines each (arithmetic, comparisons, a counting loop
with an if, a while loop, string building, a case or if chain, a call of the
previous routine), then a main part that holds a call of every routine inside
a branch that never runs, and prints "compiled". Running the program therefore
costs its compilation.

    gen_compile.py N OUTDIR   ->  OUTDIR/compile.pas, compile.lua, compile.py
"""
import os
import sys


def pascal(n):
    out = ["var total: Integer;",
           "function F0(a: Integer; b: Integer): Integer; begin Result := a + b end;"]
    for k in range(1, n + 1):
        out.append(f"""function F{k}(a: Integer; b: Integer): Integer;
var x, y, i: Integer; s: String;
begin
  x := a * 3 + (b - {k}) div 2;
  y := 0;
  for i := 1 to 10 do
  begin
    if (x > y) and (i mod 3 = 0) then
      y := y + x * i - F{k - 1}(i, y)
    else
      y := y - 1;
  end;
  while y > 100 do y := y div 2;
  s := 'value ' + IntToStr(y) + ' of F{k}';
  case y of
    0: x := 1;
    1..5: x := 2;
  else x := -(x + {k}) end;
  Result := x + y;
end;
""")
    out.append("begin")
    out.append("  total := 0;")
    out.append("  if total = 1 then begin")
    out += [f"    total := total + F{k}({k}, total mod 7);" for k in range(1, n + 1)]
    out.append("  end;")
    out.append("  ShowMessage('compiled')")
    out.append("end.")
    return "\n".join(out) + "\n"


def lua(n):
    out = ["local total", "function F0(a, b) return a + b end"]
    for k in range(1, n + 1):
        out.append(f"""function F{k}(a, b)
  local x, y, s
  x = a * 3 + (b - {k}) // 2
  y = 0
  for i = 1, 10 do
    if (x > y) and (i % 3 == 0) then
      y = y + x * i - F{k - 1}(i, y)
    else
      y = y - 1
    end
  end
  while y > 100 do y = y // 2 end
  s = 'value ' .. tostring(y) .. ' of F{k}'
  if y == 0 then
    x = 1
  elseif y >= 1 and y <= 5 then
    x = 2
  else x = -(x + {k}) end
  return x + y
end
""")
    out.append("total = 0")
    out.append("if total == 1 then")
    out += [f"  total = total + F{k}({k}, total % 7)" for k in range(1, n + 1)]
    out.append("end")
    out.append("print('compiled')")
    return "\n".join(out) + "\n"


def python(n):
    out = ["def F0(a, b):", "    return a + b", ""]
    for k in range(1, n + 1):
        out.append(f"""def F{k}(a, b):
    x = a * 3 + (b - {k}) // 2
    y = 0
    for i in range(1, 11):
        if (x > y) and (i % 3 == 0):
            y = y + x * i - F{k - 1}(i, y)
        else:
            y = y - 1
    while y > 100:
        y = y // 2
    s = 'value ' + str(y) + ' of F{k}'
    if y == 0:
        x = 1
    elif 1 <= y <= 5:
        x = 2
    else:
        x = -(x + {k})
    return x + y
""")
    out.append("total = 0")
    out.append("if total == 1:")
    out += [f"    total = total + F{k}({k}, total % 7)" for k in range(1, n + 1)]
    out.append("print('compiled')")
    return "\n".join(out) + "\n"


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 950
    outdir = sys.argv[2] if len(sys.argv) > 2 else "."
    for ext, make in (("pas", pascal), ("lua", lua), ("py", python)):
        with open(os.path.join(outdir, "compile." + ext), "w", encoding="utf-8") as f:
            f.write(make(n))


if __name__ == "__main__":
    main()
