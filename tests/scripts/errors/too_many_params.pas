procedure P(a: Integer);
begin
end;

begin
  P(1, 2)  // expect error: 6:4: Too many actual parameters
end.
