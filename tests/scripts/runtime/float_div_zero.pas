var e: Extended;
begin
  e := 0;
  e := 1 / e  // expect runtime error: 4:3: Floating point division by zero
end.
