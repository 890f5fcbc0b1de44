// A declared array of a million elements, and a Variant array.
var a: array[0..999999] of Integer;
    v: Variant;
    i: Integer;
    sum: Extended;
begin
  for i := 0 to 999999 do a[i] := i;
  sum := 0;
  for i := 0 to 999999 do sum := sum + a[i];
  ShowMessage(sum);                           // expect: 499999500000
  v := VarArrayCreate([0, 9999], varInteger);
  for i := 0 to 9999 do v[i] := a[9999 - i];
  sum := 0;
  for i := 0 to 9999 do sum := sum + v[i];
  ShowMessage(sum)                            // expect: 49995000
end.
