// Dates as OLE Automation dates: encoding, decoding, leap years, weekdays.
var d: TDateTime;
    y, m, dd, h, mi, s, ms: Word;
    v: Variant;
begin
  d := EncodeDate(2024, 2, 29);
  ShowMessage(FloatToStr(d));                   // expect: 45351
  ShowMessage(VarType(d));                      // expect: 7
  DecodeDate(d + 1, y, m, dd);
  ShowMessage(IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd));  // expect: 2024-3-1
  d := EncodeTime(13, 45, 30, 250);
  DecodeTime(d, h, mi, s, ms);
  ShowMessage(IntToStr(h) + ':' + IntToStr(mi) + ':' + IntToStr(s) + '.' + IntToStr(ms));  // expect: 13:45:30.250
  ShowMessage(FloatToStr(EncodeDate(1899, 12, 30)));  // expect: 0
  ShowMessage(DayOfWeek(0));                    // expect: 7
  ShowMessage(DayOfWeek(EncodeDate(2024, 2, 29)));  // expect: 5
  ShowMessage(IsLeapYear(2024));                // expect: True
  ShowMessage(IsLeapYear(1900));                // expect: False
  ShowMessage(IsLeapYear(2000));                // expect: True
  ShowMessage(DaysInMonth(2024, 2));            // expect: 29
  ShowMessage(DaysInMonth(1900, 2));            // expect: 28
  ShowMessage(DaysInMonth(2000, 2));            // expect: 29
  ShowMessage(DaysInMonth(2023, 4));            // expect: 30
  ShowMessage(Trunc(Now) = Trunc(Date));        // expect: True
  ShowMessage(Time < 1);                        // expect: True
  v := Now;                                     // a date value is formatted and parsed back
  ShowMessage(ValidDate(v))                     // expect: True
end.
