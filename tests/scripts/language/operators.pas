// Operators: precedence and association, integer and real arithmetic, bit
// operations, comparisons, text, sets and membership, Null, short-circuit
// Boolean operators, overflow into reals.
var a, b: Boolean;
    calls, i: Integer;
    e: Extended;
    s: String;
    v, w: Variant;

function Touch(r: Boolean): Boolean;
begin
  calls := calls + 1;
  Result := r
end;

function NextI: Integer;
begin
  i := i + 1;
  Result := i
end;

begin
  ShowMessage(2 * 3 + 4);          // expect: 10
  ShowMessage(2 + 3 * 4);          // expect: 14
  ShowMessage((2 + 3) * 4);        // expect: 20
  ShowMessage(10 - 4 - 3);         // expect: 3
  ShowMessage(16 div 4 div 2);     // expect: 2
  ShowMessage(-2 * 3);             // expect: -6
  i := 5;
  ShowMessage(-i + 10);            // expect: 5
  ShowMessage(7 / 2);              // expect: 3.5
  ShowMessage(1 / 4);              // expect: 0.25
  ShowMessage(7 div 2);            // expect: 3
  ShowMessage(-7 div 2);           // expect: -3
  ShowMessage(-7 mod 2);           // expect: -1
  ShowMessage(7 mod (-2));         // expect: 1
  ShowMessage(1 shl 4);            // expect: 16
  ShowMessage(256 shr 4);          // expect: 16
  ShowMessage(6 and 3);            // expect: 2
  ShowMessage(6 or 3);             // expect: 7
  ShowMessage(6 xor 3);            // expect: 5
  ShowMessage(not 0);              // expect: -1
  ShowMessage(True xor True);      // expect: False
  ShowMessage(not True and False); // expect: False
  ShowMessage(not (1 > 2));        // expect: True
  ShowMessage(2147483647 + 1);     // expect: 2147483648
  i := -2147483647 - 1;
  ShowMessage(i div (-1));         // expect: 2147483648
  ShowMessage(i mod (-1));         // expect: 0
  ShowMessage(i div 2);            // expect: -1073741824
  ShowMessage(i mod 7);            // expect: -2
  ShowMessage(1 + 2.5);            // expect: 3.5
  e := 1.5;
  ShowMessage(e * 2);              // expect: 3
  ShowMessage(1e3 + 0.5);          // expect: 1000.5
  ShowMessage($FF);                // expect: 255

  // the left operand is read before the right one runs
  i := 1;
  ShowMessage(i < NextI);          // expect: True
  i := 1;
  ShowMessage(i - NextI);          // expect: -1
  i := 1;
  ShowMessage(NextI - i);          // expect: 0

  // comparisons
  ShowMessage(3 > 2);              // expect: True
  ShowMessage(3 >= 3);             // expect: True
  ShowMessage(3 <= 2);             // expect: False
  ShowMessage(3 <> 3);             // expect: False
  ShowMessage(1 = 1.0);            // expect: True
  ShowMessage('x' > 'X');          // expect: True
  ShowMessage('abc' < 'abd');      // expect: True
  ShowMessage('ab' = 'AB');        // expect: False

  // text
  ShowMessage('ab' + 'cd');        // expect: abcd
  s := 'x';
  s := s + 'y' + #65 + #$42;
  ShowMessage(s);                  // expect: xyAB
  ShowMessage('it''s');            // expect: it's

  // texts in variants compare and compute as reals against numbers
  v := '10';
  ShowMessage(v < 9);              // expect: False
  v := '2';
  ShowMessage(v + 3);              // expect: 5
  v := '10'; w := '4';
  ShowMessage(v - w);              // expect: 6
  ShowMessage(v + w);              // expect: 104

  // sets and membership
  ShowMessage(3 in [1, 3..5]);     // expect: True
  ShowMessage(4 in [1, 3..5]);     // expect: True
  ShowMessage(2 in [1, 3..5]);     // expect: False
  ShowMessage('b' in ['a'..'c']);  // expect: True
  v := [1, 3..5];
  ShowMessage(4 in v);             // expect: True
  ShowMessage(6 in v);             // expect: False

  // Null
  ShowMessage(Null = Null);        // expect: True
  ShowMessage(Null = 0);           // expect: False
  ShowMessage(Null < 0);           // expect: True
  v := Null;
  ShowMessage(VarType(v + 1));     // expect: 1
  ShowMessage(Null and False);     // expect: False
  ShowMessage(VarType(Null or False));  // expect: 1

  // and/or on Booleans skip the right side when the left decides
  calls := 0;
  a := True;
  b := a or Touch(True);
  a := False;
  b := a and Touch(True);
  ShowMessage(calls);              // expect: 0
  b := a or Touch(True);
  ShowMessage(calls);              // expect: 1
  ShowMessage(b);                  // expect: True
  // and binds tighter than =, so comparisons joined by and need brackets
  ShowMessage((1 = 1) and (2 = 2)) // expect: True
end.
