// Output before the error stays; the position is the failing statement's.
var a, b: Integer;
begin
  ShowMessage('before');  // expect: before
  b := 0;
  a := 10 div b;  // expect runtime error: 6:3: Division by zero
  ShowMessage('never')
end.
