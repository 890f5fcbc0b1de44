// Recursion 100,000 levels deep works: scripts run on a thread with a large
// stack, and the depth limit follows the stack.
function Depth(n: Integer): Integer;
begin
  if n = 0 then Result := 0 else Result := Depth(n - 1) + 1
end;

begin
  ShowMessage(Depth(100000))  // expect: 100000
end.
