// Maths functions: banker's rounding, truncation, the real results, and the
// coercion of every argument through a multiplication by 1.0.
var v: Variant;
begin
  ShowMessage(Round(2.5));                      // expect: 2
  ShowMessage(Round(3.5));                      // expect: 4
  ShowMessage(Round(-2.5));                     // expect: -2
  ShowMessage(Round(2.6));                      // expect: 3
  ShowMessage(Trunc(-3.7));                     // expect: -3
  ShowMessage(Trunc(3.7));                      // expect: 3
  ShowMessage(Int(3.7));                        // expect: 3
  ShowMessage(VarType(Int(3.7)));               // expect: 5
  ShowMessage(Int(-3.7));                       // expect: -3
  ShowMessage(Round(Frac(-3.7) * 10));          // expect: -7
  ShowMessage(Sqrt(16));                        // expect: 4
  ShowMessage(Abs(-2));                         // expect: 2
  ShowMessage(VarType(Abs(-2)));                // expect: 5
  ShowMessage(Sin(0) + Cos(0));                 // expect: 1
  ShowMessage(Round(ArcTan(1) * 4 * 1000000));  // expect: 3141593
  ShowMessage(Round(Tan(Pi / 4) * 1000));       // expect: 1000
  ShowMessage(Exp(0));                          // expect: 1
  ShowMessage(Ln(Exp(2)));                      // expect: 2
  ShowMessage(Pi);                              // expect: 3.14159265358979
  v := '2.7';
  ShowMessage(Round(v));                        // expect: 3
  v := True;
  ShowMessage(Trunc(v));                        // expect: -1
  ShowMessage(Round(4294967297.0))              // expect: 1
end.
