var a Integer;  // expect error: 1:7: ':' expected
begin
end.
