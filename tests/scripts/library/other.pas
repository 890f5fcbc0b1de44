// Inc and Dec, exceptions, validity tests, file paths, random numbers, Variant
// arrays and kinds, ShowMessage of every kind of value.
var i: Integer;
    r: Extended;
    ok: Boolean;
    v: Variant;
begin
  i := 10;
  Inc(i); ShowMessage(i);                       // expect: 11
  Inc(i, 5); ShowMessage(i);                    // expect: 16
  Dec(i); ShowMessage(i);                       // expect: 15
  Dec(i, 20); ShowMessage(i);                   // expect: -5
  try
    RaiseException('custom')
  except
    ShowMessage(ExceptionClassName + '/' + ExceptionMessage)  // expect: Exception/custom
  end;
  ShowMessage(ValidInt('12'));                  // expect: True
  ShowMessage(ValidInt('12a'));                 // expect: False
  ShowMessage(ValidInt('2147483648'));          // expect: False
  ShowMessage(ValidFloat('1.5'));               // expect: True
  ShowMessage(ValidFloat('1,5'));               // expect: False
  ShowMessage(ValidDate('2024-02-29'));         // expect: True
  ShowMessage(ValidDate('2023-02-29'));         // expect: False
  ShowMessage(ExtractFilePath('C:\dir\file.txt'));   // expect: C:\dir\
  ShowMessage('[' + ExtractFilePath('file.txt') + ']');  // expect: []
  ShowMessage(ExtractFilePath('D:file.txt'));   // expect: D:
  Randomize;
  ok := True;
  for i := 1 to 1000 do begin
    r := Random;
    if (r < 0) or (r >= 1) then ok := False
  end;
  ShowMessage(ok);                              // expect: True
  v := VarArrayCreate([1, 5], varInteger);
  ShowMessage(Length(v));                       // expect: 5
  ShowMessage(VarType('abc'));                  // expect: 258
  ShowMessage(VarType(Null));                   // expect: 1
  ShowMessage(VarType(VarArrayCreate([0, 1], varVariant)));  // expect: 8204
  ShowMessage(VarType(1.5));                    // expect: 5
  ShowMessage(VarType(True));                   // expect: 11
  ShowMessage(12);                              // expect: 12
  ShowMessage(-0.5);                            // expect: -0.5
  ShowMessage('multi'#10'line');
  // expect: multi
  // expect: line
  try
    v := CreateOleObject('No.Such.Object')
  except
    ShowMessage('no automation object')         // expect: no automation object
  end
end.
