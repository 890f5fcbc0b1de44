begin
  ShowMessage(Copy('abc', 1))  // expect error: 2:19: Not enough actual parameters
end.
