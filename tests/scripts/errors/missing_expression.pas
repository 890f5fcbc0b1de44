var a: Integer;
begin
  a := ;  // expect error: 3:8: Expression expected
end.
