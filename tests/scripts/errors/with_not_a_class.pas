var i: Integer;
begin
  with i do  // expect error: 3:9: Class type required
    ShowMessage('x')
end.
