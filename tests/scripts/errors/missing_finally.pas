begin
  try
    ShowMessage('x')
  end  // expect error: 4:3: 'FINALLY' or 'EXCEPT' expected
end.
