// A declared array of 300,000 elements, and a Variant array.
var a: array[0..299999] of Integer;
    v: Variant;
    i: Integer;
    sum: Extended;
begin
  for i := 0 to 299999 do a[i] := i;
  sum := 0;
  for i := 0 to 299999 do sum := sum + a[i];
  ShowMessage(sum);                           // expect: 44999850000
  v := VarArrayCreate([0, 1999], varInteger);
  for i := 0 to 1999 do v[i] := a[1999 - i];
  sum := 0;
  for i := 0 to 1999 do sum := sum + v[i];
  ShowMessage(sum)                            // expect: 1999000
end.
