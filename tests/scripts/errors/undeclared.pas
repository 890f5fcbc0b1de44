// A name nobody declared is reported just after it.
begin
  x := 1  // expect error: 3:4: Undeclared identifier: 'x'
end.
