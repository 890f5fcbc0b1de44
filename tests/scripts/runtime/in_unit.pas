// A procedure of a unit fails; the position is that of the main program's call.
uses 'mathunit.pas';
begin
  ShowMessage(Half(10));  // expect: 5
  ShowMessage(Half(0))  // expect runtime error: 5:3: Division by zero
end.
