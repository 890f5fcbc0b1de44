// Not under AddressSanitizer: it recurses to the depth limit of a 1 GB stack.
// Recursion without end stops with an ordinary error, which a script can
// catch; afterwards calls work again.
function Down(n: Integer): Integer;
begin
  Result := Down(n + 1)
end;

function Sum(n: Integer): Integer;
begin
  if n = 0 then Result := 0 else Result := n + Sum(n - 1)
end;

begin
  ShowMessage(Sum(300));  // expect: 45150
  try
    Down(0)
  except
    ShowMessage(ExceptionClassName + ': ' + ExceptionMessage)  // expect: EStackOverflow: Stack overflow
  end;
  ShowMessage(Sum(300));  // expect: 45150
  Down(0)  // expect runtime error: 22:3: Stack overflow
end.
