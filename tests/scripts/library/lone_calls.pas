// Calls of library functions standing alone in an expression: functions that
// share one dispatch routine keep apart, arguments of every kind arrive as
// the general path passes them (texts that look like numbers, Null), and
// by-reference arguments come back.
var i, k: Integer; v: Variant;
begin
  for i := 1 to 2 do
    ShowMessage(Round(2.5) + Trunc(-2.7) * 10 + Abs(-3));
  // expect: -15
  // expect: -15
  ShowMessage(Abs(-7));                                          // expect: 7
  v := '-2.5'; ShowMessage(Abs(v));                              // expect: 2.5
  v := Null;
  try ShowMessage(Abs(v)) except ShowMessage(ExceptionMessage) end;  // expect: Could not convert variant of type (Null) into type (Double)
  v := 'x';
  try ShowMessage(Sqrt(v)) except ShowMessage(ExceptionMessage) end; // expect: Could not convert variant of type (UnicodeString) into type (Double)
  k := 5; Inc(k); ShowMessage(k);                                // expect: 6
  Inc(k, 10); ShowMessage(k);                                    // expect: 16
  Dec(k); ShowMessage(k);                                        // expect: 15
  ShowMessage(Copy('abcdef', 2, 3));                             // expect: bcd
  ShowMessage(Sqrt(16) + Frac(2.25));                            // expect: 4.25
  ShowMessage(UpperCase('abc') + LowerCase('DEF'));              // expect: ABCdef
end.
