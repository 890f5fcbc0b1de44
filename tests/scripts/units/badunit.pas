// A unit with a syntax error, used by errors/error_in_unit.pas.
var a: Integer;
begin
  a := (1 + 2;
end.
