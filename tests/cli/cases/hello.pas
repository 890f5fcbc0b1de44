// A small program: a routine, a loop and a unit-free main block.
var total: Integer = 0;

function Square(x: Integer): Integer;
begin
  Result := x * x
end;

var i: Integer;
begin
  for i := 1 to 3 do
    total := total + Square(i);
  ShowMessage('total = ' + IntToStr(total))
end.
