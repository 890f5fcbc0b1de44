// Element reads and writes of a one-dimensional array that the interpreter
// reaches directly must give what the element helper gives: a copy made by an
// assignment stays apart, indexes that are texts, Int64 values or overflowing
// sums, values of other kinds, and indexes outside the bounds.
var a, b: array[1..5] of Integer;
    f: array[0..3] of Boolean;
    i: Integer; v: Variant; n64: Int64;
begin
  for i := 1 to 5 do a[i] := i * i;
  b := a;
  b[2] := 100;
  ShowMessage(IntToStr(a[2]) + ' ' + IntToStr(b[2]));   // expect: 4 100
  v := '3'; ShowMessage(a[v]);                          // expect: 9
  n64 := 4; ShowMessage(a[n64]);                        // expect: 16
  a[v] := 7; ShowMessage(a[3]);                         // expect: 7
  i := 1; a[i + 1] := a[i] + a[i + 4]; ShowMessage(a[2]); // expect: 26
  f[1] := True; ShowMessage(f[1]);                      // expect: True
  v := 'x'; a[1] := v; ShowMessage(a[1]);               // expect: x
  v := 2.5; a[5] := v; ShowMessage(a[5]);               // expect: 2.5
  try ShowMessage(a[6]) except ShowMessage(ExceptionMessage) end; // expect: Variant or safe array index out of bounds
  try a[0] := 1 except ShowMessage(ExceptionMessage) end;         // expect: Variant or safe array index out of bounds
  i := 2147483647;
  try a[i + 1] := 1 except ShowMessage(ExceptionMessage) end;     // expect: Overflow while converting variant of type (Double) into type (Integer)
  ShowMessage(a[2] + b[2]);                             // expect: 126
end.
