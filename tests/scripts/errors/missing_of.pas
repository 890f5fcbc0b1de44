var i: Integer;
begin
  case i 1: ShowMessage('one') end  // expect error: 3:10: 'OF' expected
end.
