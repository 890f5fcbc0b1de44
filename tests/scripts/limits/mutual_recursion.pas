// Not under AddressSanitizer: it recurses to the depth limit of a 1 GB stack.
// Two procedures calling each other without end, with a try ... finally on
// every level: the finally parts run as the error unwinds.
var levels, unwound: Integer;

procedure Ping(n: Integer);
begin
  levels := n;
  try
    Pong(n + 1)
  finally
    unwound := unwound + 1
  end
end;

procedure Pong(n: Integer);
begin
  Ping(n + 1)
end;

begin
  try
    Ping(0)
  except
    ShowMessage(ExceptionMessage)  // expect: Stack overflow
  end;
  ShowMessage((levels > 100) and (unwound * 2 >= levels))  // expect: True
end.
