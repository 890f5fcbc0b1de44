// Nested integer loops with arithmetic in the body.
var i, j, s: Integer;
begin
  s := 0;
  for i := 1 to 9000 do
    for j := 1 to 9000 do
      s := (s + i * j) mod 1000003;
  ShowMessage(s)
end.
