{ Declarations: constants from expressions, variables with initial values,
  names in any letter case and in Cyrillic, the three kinds of comments. }
program Declarations;

const
  Ten = 10;
  Twenty = Ten * 2;
  Greeting = 'hi' + '!';
  Ratio = 1 / 4;

var
  a, b: Integer;
  c: Integer = 7;
  Счётчик: Integer = 3;
  s: String = 'init';
  r: Double = 2.5;
  ok: Boolean = True;
  v: Variant;
  ch: Char;

(* a block comment
   over several lines *)
begin
  ShowMessage(Twenty);                   // expect: 20
  ShowMessage(Greeting);                 // expect: hi!
  ShowMessage(Ratio);                    // expect: 0.25
  ShowMessage(c);                        // expect: 7
  ShowMessage(s + ' ' + FloatToStr(r));  // expect: init 2.5
  ShowMessage(ok);                       // expect: True
  счётчик := СЧЁТЧИК + 1;
  ShowMessage(Счётчик);                  // expect: 4
  A := 1; B := a + 1;
  ShowMessage(a + b);                    // expect: 3
  ShowMessage(VarType(v));               // expect: 1
  ShowMessage(VarType(a));               // expect: 3
  ShowMessage(VarType(s));               // expect: 258
  ShowMessage(VarType(r));               // expect: 5
  ch := 'x';
  ShowMessage(ch + 'y');                 // expect: xy
  BEGIN ShowMessage('upper-case keywords') END  // expect: upper-case keywords
end.
