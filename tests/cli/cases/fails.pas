var a, b: Integer;
begin
  ShowMessage('before');
  b := 0;
  a := 10 div b;
  ShowMessage('not reached')
end.
