// The finally part runs while the error passes; the position named is the
// statement that raised, not the finally part's last one.
begin
  try
    RaiseException('out of here')  // expect runtime error: 5:5: out of here
  finally
    ShowMessage('finally runs first')  // expect: finally runs first
  end
end.
