uses 'badunit.pas';  // expect error in badunit.pas: 4:14: ')' expected
begin
end.
