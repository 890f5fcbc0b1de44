// Training: element reads and writes of Integer, Double and Boolean arrays,
// one- and two-dimensional.
const N = 3000;
var v: array[0..3000] of Integer;
    w: array[1..3000] of Double;
    seen: array[0..3000] of Boolean;
    m: array[0..29, 0..29] of Double;
    i, j, k, t, s: Integer;
    acc: Double;
begin
  for i := 0 to N do begin
    v[i] := (i * 7919) mod 10007;
    seen[i] := False
  end;
  for i := 1 to N do w[i] := i / 3.0;
  // Insertion sort of the first thousand.
  for i := 1 to 1000 do begin
    t := v[i];
    j := i - 1;
    while (j >= 0) and (v[j] > t) do begin
      v[j + 1] := v[j];
      j := j - 1
    end;
    v[j + 1] := t
  end;
  s := 0;
  for k := 1 to 30 do
    for i := 0 to N do
      if not seen[(i * k) mod (N + 1)] then begin
        seen[(i * k) mod (N + 1)] := True;
        s := s + v[i] mod 13
      end;
  for i := 0 to 29 do
    for j := 0 to 29 do m[i, j] := i * 0.5 + j;
  acc := 0;
  for k := 1 to 20 do
    for i := 0 to 29 do
      for j := 0 to 29 do acc := acc + m[i, j] * w[(i * 30 + j) mod N + 1];
  ShowMessage(IntToStr(s) + ' ' + FloatToStr(acc))
end.
