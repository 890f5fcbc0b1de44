const C = 1;
begin
  // The target and the value are built before the check: the position is the value's.
  C := 2  // expect error: 4:9: Left side cannot be assigned to
end.
