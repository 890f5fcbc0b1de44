procedure P;
begin
end;
x := 1;  // expect error: 4:1: 'BEGIN' expected
end.
