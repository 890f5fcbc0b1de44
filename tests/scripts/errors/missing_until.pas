var i: Integer;
begin
  repeat i := i + 1;
end.  // expect error: 4:1: 'UNTIL' expected
