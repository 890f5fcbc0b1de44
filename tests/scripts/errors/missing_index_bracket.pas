var a: array[0..2] of Integer;
begin
  a[1 := 2  // expect error: 3:7: ']' expected
end.
