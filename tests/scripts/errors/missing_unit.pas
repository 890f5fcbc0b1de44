uses 'nounit.pas';  // expect error: Cannot open file "../units/nounit.pas"
begin
end.
