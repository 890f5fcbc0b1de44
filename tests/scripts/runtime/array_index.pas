var a: array[1..5] of Integer;
    i: Integer;
begin
  for i := 1 to 6 do
    a[i] := i  // expect runtime error: 5:5: Variant or safe array index out of bounds
end.
