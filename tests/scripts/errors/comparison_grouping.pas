// and binds tighter than =: this reads 1 = (1 and 2) = 2, a Boolean against a number.
begin
  ShowMessage(1 = 1 and 2 = 2)  // expect error: 3:28: Incompatible types
end.
