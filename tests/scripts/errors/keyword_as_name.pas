var begin: Integer;  // expect error: 1:5: Identifier expected
begin
end.
