var i: Integer;
begin
  i := i[1]  // expect error: 3:10: Array type required
end.
