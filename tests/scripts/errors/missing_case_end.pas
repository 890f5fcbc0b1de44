// The case statement takes the program's END as its own; the missing one is
// then the program's, whose grammar text asks for a ';'.
var i: Integer;
begin
  case i of 1: ShowMessage('one');
end.  // expect error: 6:4: ';' expected
