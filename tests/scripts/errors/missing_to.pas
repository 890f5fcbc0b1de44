var i: Integer;
begin
  for i := 1 upto 3 do ;  // expect error: 3:14: 'TO' or 'DOWNTO' expected
end.
