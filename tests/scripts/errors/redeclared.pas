var a: Integer;
    a: String;  // expect error: 2:6: Identifier redeclared: 'a'
begin
end.
