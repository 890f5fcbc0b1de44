// Conversion functions, with the C locale's settings (decimal point, ISO-like
// dates with "-", 24-hour times).
var n: Int64;
    v: Variant;
begin
  ShowMessage(IntToStr(-42));                   // expect: -42
  n := StrToInt64('12345678901');
  ShowMessage(IntToStr(n));                     // expect: 12345678901
  ShowMessage(VarType(n));                      // expect: 20
  ShowMessage(FloatToStr(2.5));                 // expect: 2.5
  ShowMessage(FloatToStr(1 / 3));               // expect: 0.333333333333333
  ShowMessage(FloatToStr(1e20));                // expect: 1E20
  ShowMessage(BoolToStr(True));                 // expect: -1
  ShowMessage(BoolToStr(False));                // expect: 0
  ShowMessage(StrToInt(' 17 ') + 1);            // expect: 18
  ShowMessage(StrToInt('$FF'));                 // expect: 255
  ShowMessage(StrToFloat('2.75') * 2);          // expect: 5.5
  ShowMessage(StrToBool('True'));               // expect: True
  ShowMessage(StrToBool('1'));                  // expect: True
  ShowMessage(StrToBool('0'));                  // expect: False
  ShowMessage(VarToStr(Null) + '|');            // expect: |
  ShowMessage(VarToStr(12));                    // expect: 12
  ShowMessage(DateToStr(EncodeDate(2024, 2, 29)));               // expect: 2024-02-29
  ShowMessage(TimeToStr(EncodeTime(18, 5, 9, 0)));               // expect: 18:05:09
  ShowMessage(DateTimeToStr(EncodeDate(2024, 2, 29)));           // expect: 2024-02-29
  ShowMessage(DateTimeToStr(EncodeDate(2024, 2, 29) + 0.5));     // expect: 2024-02-29 12:00:00
  ShowMessage(FloatToStr(StrToDate('2000-01-02')));              // expect: 36527
  ShowMessage(FloatToStr(StrToTime('06:00:00')));                // expect: 0.25
  ShowMessage(DateTimeToStr(StrToDateTime('1999-12-31 23:59:59')));  // expect: 1999-12-31 23:59:59
  ShowMessage(VarType(StrToDate('2000-01-02')));                 // expect: 7
  v := '2.7';
  ShowMessage(Round(v))                         // expect: 3
end.
