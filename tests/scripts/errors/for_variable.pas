var s: String;
begin
  for s := 1 to 2 do  // expect error: 3:8: For loop variable must be numeric variable
    ShowMessage(s)
end.
