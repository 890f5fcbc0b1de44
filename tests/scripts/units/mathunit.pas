// A unit with a function that fails for 0, used by runtime/in_unit.pas.
function Half(x: Integer): Integer;
begin
  Result := 50 div x
end;

begin
end.
