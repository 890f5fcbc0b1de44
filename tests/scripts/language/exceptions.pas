// try ... except and try ... finally: what is caught, what the handler sees,
// what runs on the way out.
var i: Integer;
    s: String;

procedure Fail(Msg: String);
begin
  RaiseException(Msg);
  s := s + 'never'
end;

procedure Cleanup;
begin
  try
    s := s + 'body,';
    exit;
    s := s + 'never,'
  finally
    s := s + 'finally'
  end;
  s := s + ',never'
end;

begin
  try
    i := 0;
    i := 10 div i;
    ShowMessage('never')
  except
    ShowMessage(ExceptionClassName + ': ' + ExceptionMessage)  // expect: EDivByZero: Division by zero
  end;
  ShowMessage('after');                                        // expect: after

  try RaiseException('boom') except ShowMessage(ExceptionClassName + ': ' + ExceptionMessage) end;
  // expect: Exception: boom

  // from inside a procedure
  s := '';
  try Fail('deep') except s := s + ExceptionMessage end;
  ShowMessage(s);                                              // expect: deep

  try
    s := 'body'
  finally
    ShowMessage('finally ' + s)                                // expect: finally body
  end;

  // a finally part runs while the error passes; the outer except catches it
  try
    try
      RaiseException('inner')
    finally
      ShowMessage('cleanup')                                   // expect: cleanup
    end;
    ShowMessage('never')
  except
    ShowMessage('caught ' + ExceptionMessage)                  // expect: caught inner
  end;

  // an error in the except part goes to the next handler out
  try
    try
      RaiseException('first')
    except
      RaiseException('second from ' + ExceptionMessage)
    end
  except
    ShowMessage(ExceptionMessage)                              // expect: second from first
  end;

  // exit inside try ... finally runs the finally part, then leaves the procedure
  s := '';
  Cleanup;
  ShowMessage(s);                                              // expect: body,finally

  // errors of the library are caught too
  try
    i := StrToInt('12x')
  except
    ShowMessage(ExceptionClassName)                            // expect: EConvertError
  end;
  ShowMessage('end')                                           // expect: end
end.
