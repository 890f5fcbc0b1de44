var i: Integer;
begin
  i := StrToInt('12x')  // expect runtime error: 3:3: '12x' is not a valid integer value
end.
