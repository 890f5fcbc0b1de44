var a, b: Integer;
begin
  a := 1
  b := 2  // expect error: 4:3: ';' expected
end.
