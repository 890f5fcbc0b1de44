var i: Integer;
begin
  while i < 3 i := i + 1  // expect error: 3:15: 'DO' expected
end.
