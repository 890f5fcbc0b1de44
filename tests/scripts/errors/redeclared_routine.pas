// Routine headings are declared in a first pass, before any variable: the
// variable is the redeclaration.
var Show: Integer;  // expect error: 3:9: Identifier redeclared: 'Show'

procedure Show;
begin
end;

begin
end.
