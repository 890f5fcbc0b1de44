var x: Integer;
begin
  if x > 1 ShowMessage('a')  // expect error: 3:12: 'THEN' expected
end.
