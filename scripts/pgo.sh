#!/usr/bin/env bash
# Records the run profile that the normal build is optimised with:
#   scripts/pgo.sh BUILD    prints the profile folder to pass as -DVX_PGO_DIR=
# An instrumented command-line runner is built in BUILD-pgo/ and runs the
# training scripts of scripts/pgo/ (recursion, integer and real arithmetic,
# arrays, texts, the classes library and host objects; not the benchmark
# programs), a generated script that runs every operator with every shape of
# operand, and the compilation of a generated program of 2,400 lines (all of
# them must run without an error). The training runs again only when
# the instrumented runner was rebuilt or the training changed. With another
# compiler than GCC nothing is instrumented and the build uses no profile.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
gen="$build-pgo"
profile="$PWD/$gen/profile"

cmake -S . -B "$gen" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
      -DVX_GUI=OFF -DVX_PGO_GENERATE=ON "-DVX_PGO_DIR=$profile" >/dev/null
cmake --build "$gen" -j "$(nproc)" --target vexlang >&2
runner="$PWD/$gen/host/vexlang"
stamp="$profile/trained"
if [ -f "$stamp" ] && [ "$stamp" -nt "$runner" ] && [ -z "$(find scripts/pgo scripts/pgo.sh -newer "$stamp")" ]; then
  echo "$profile"
  exit 0
fi

rm -rf "$profile"
mkdir -p "$profile"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A limit keeps a slow machine's training short (the profile needs the
# proportions of the work, not all of it); any other failure ends the training.
train() {
  local err
  if ! err="$("$runner" run --timeout 20 "$1" 2>&1 >/dev/null)"; then
    case "$err" in
      *"Time limit exceeded"*) ;;
      *) echo "$1: $err" >&2; exit 1 ;;
    esac
  fi
}
for script in scripts/pgo/*.pas; do train "$script"; done
# Every operator with every shape of operand (a variable, a constant, a nested
# expression), on Integers and on Doubles, in assignments, compound assignments,
# conditions and array elements, each run the same number of times: the typed
# paths are many small functions, one per operator and shapes, and a program
# should not run faster because the training happened to use its shapes.
{
  echo "var a, b, k, r, i: Integer; x, y, z: Double; p, q: Boolean;"
  echo "    v: array[0..200] of Integer; w: array[0..200] of Double; f: array[0..200] of Boolean;"
  echo "begin"
  echo "  k := 0; r := 0; z := 0; q := False;"
  echo "  for i := 1 to 100000 do begin"
  echo "    a := i mod 100 + 1; b := i mod 7 + 1; x := a / 8.0; y := b / 4.0;"
  for op in + - '*' div mod; do
    for l in a 5 '(b + 1)'; do
      for r in b 3 '(a + 1)'; do echo "    r := $l $op $r;"; done
    done
  done
  for op in + - '*' /; do
    for l in x 2.5 '(y * 2.0)' a; do
      for r in y 0.5 '(x + 1.0)' b; do echo "    z := $l $op $r;"; done
    done
  done
  for op in '<' '>' '<=' '>=' '=' '<>'; do
    for pair in 'a|b' 'a|50' 'x|y' 'x|2.5' '(a + b)|60' '(x * x + y * y)|4.0' 'a|x'; do
      echo "    if ${pair%|*} $op ${pair#*|} then k := k + 1;"
    done
  done
  for op in + - '*'; do
    for e in b 2 '(b - a)'; do echo "    r := r $op $e;"; done
    for e in y 0.5 '(x * y)'; do echo "    z := z $op $e;"; done
  done
  echo "    r := r mod 1000; z := z / 1000.0;"
  echo "    p := (a > b) and (x < y); q := p or (b = 3) or not q;"
  echo "    if p and not q or (a < 10) and (x > 1.0) then k := k - 1;"
  echo "    v[a] := v[b] + 1; v[b + 1] := v[a] mod 7; v[5] := v[a - 1];"
  echo "    w[b] := w[a] * 0.5 + x; w[a + 1] := w[3] + y; w[7] := w[b + 1];"
  echo "    f[a] := not f[b]; if f[a + 1] or f[4] then k := k + 1;"
  echo "  end;"
  echo "  ShowMessage(k + r + Round(z))"
  echo "end."
} >"$work/shapes.pas"
train "$work/shapes.pas"

# Compiling: a long program of many routines, none of which is called.
{
  for k in $(seq 1 200); do
    cat <<ROUTINE
function G$k(n: Integer; const t: String; var r: Double): String;
var i, j: Integer; u: String;
begin
  i := n * $k mod 17; j := 0; u := '';
  repeat
    if (i > 3) or (j = $k) and not (t = '') then u := u + Copy(t, 1, i) else u := UpperCase(u) + 'x';
    r := r * 0.5 + (i - j) / (1.0 + Abs(r));
    j := j + 1; i := i - 1
  until (j > 5) or (i <= 0);
  case Length(u) mod 3 of 0: u := Trim(u); 1: u := u + IntToStr($k) else u := '' end;
  Result := u + FloatToStr(r)
end;
ROUTINE
  done
  echo "var d: Double; begin d := 1; if d < 0 then ShowMessage(G1(1, 'a', d)); ShowMessage('compiled') end."
} >"$work/compile.pas"
train "$work/compile.pas"
"$runner" demo >"$work/demo.pas"
(cd "$work" && train demo.pas)
touch "$stamp"
echo "$profile"
