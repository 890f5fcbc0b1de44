// Calls of a script function and of library functions in a loop.
function Add(a, b: Integer): Integer;
begin
  Result := a + b
end;

var i, s: Integer;
begin
  s := 0;
  for i := 1 to 4000000 do
    s := (Add(s, i mod 7) + Length(IntToStr(i)) + Trunc(Abs(-2.5))) mod 1000003;
  ShowMessage(s)
end.
