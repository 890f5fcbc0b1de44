// An error inside a procedure is reported at the main program's statement
// that called it.
procedure Inner(x: Integer);
begin
  ShowMessage(100 div x)
end;

procedure Outer(x: Integer);
begin
  ShowMessage('outer');
  Inner(x)
end;

begin
  Outer(1);  // expect: outer
  // expect: 100
  Outer(0)  // expect: outer
  // expect runtime error: 17:3: Division by zero
end.
