// Elements of declared arrays read and written: Integer, real and text
// indices, two dimensions, a copy that keeps its own elements, and an index
// outside the bounds.
var a: array[0..4] of Integer;
    b: array[1..3] of Double;
    m: array[0..2, 0..2] of Integer;
    i: Integer; x: Double; v: Variant;
begin
  for i := 0 to 4 do a[i] := i * i;
  x := 2.0;
  a[Trunc(x)] := 40;
  ShowMessage(a[2] + a[4]);           // expect: 56
  v := '3';
  a[v] := 7;
  ShowMessage(a[3]);                  // expect: 7
  b[1] := 2; b[2] := a[1] / 4; b[3] := b[1] + b[2];
  ShowMessage(b[3]);                  // expect: 2.25
  m[1, 2] := 5; ShowMessage(m[1, 2] + m[0, 0]);  // expect: 5
  v := a;
  a[0] := 99;
  ShowMessage(v[0]);                  // expect: 0
  ShowMessage(a[0]);                  // expect: 99
  i := 5;
  a[i] := 1                           // expect runtime error: 24:3: Variant or safe array index out of bounds
end.
