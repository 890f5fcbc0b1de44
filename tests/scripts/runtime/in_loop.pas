// The innermost statement of the main program that was running.
var i, j: Integer;
begin
  for i := 1 to 3 do
    while True do begin
      j := 10 div (2 - i);
      ShowMessage(j);  // expect: 10
      break
    end  // expect runtime error: 6:7: Division by zero
end.
