// String functions at their boundaries (positions count from 1).
var s: String;
    v: Variant;
begin
  ShowMessage(Length('') + Length('abc'));      // expect: 3
  ShowMessage(Length(12345));                   // expect: 5
  ShowMessage(Copy('abcdef', 0, 2));            // expect: ab
  ShowMessage(Copy('abcdef', 3, 2));            // expect: cd
  ShowMessage('[' + Copy('abc', 5, 1) + ']');   // expect: []
  ShowMessage(Copy('abc', 2, 100));             // expect: bc
  ShowMessage('[' + Copy('abc', 2, -1) + ']');  // expect: []
  ShowMessage(Pos('', 'abc'));                  // expect: 0
  ShowMessage(Pos('c', 'abcabc'));              // expect: 3
  ShowMessage(Pos('ca', 'abcabc'));             // expect: 3
  ShowMessage(Pos('x', 'abc'));                 // expect: 0
  s := 'abcdef';
  Delete(s, 0, 1);
  ShowMessage(s);                               // expect: abcdef
  Delete(s, 2, 100);
  ShowMessage(s);                               // expect: a
  s := 'abcdef';
  DeleteStr(s, 2, 2);
  ShowMessage(s);                               // expect: adef
  s := 'abc';
  Insert('X', s, 0);
  ShowMessage(s);                               // expect: Xabc
  Insert('Y', s, 10);
  ShowMessage(s);                               // expect: XabcY
  Insert('-', s, 3);
  ShowMessage(s);                               // expect: Xa-bcY
  ShowMessage(Uppercase('abc Привет'));         // expect: ABC ПРИВЕТ
  ShowMessage(Lowercase('ABC ПРИВЕТ'));         // expect: abc привет
  ShowMessage('[' + Trim(#9'  x y '#13#10) + ']');  // expect: [x y]
  ShowMessage(NameCase('hello  wORLD'));        // expect: Hello  World
  ShowMessage(NameCase('anna-maria de la cruz'));  // expect: Anna-maria De La Cruz
  ShowMessage('[' + NameCase('') + ']');        // expect: []
  ShowMessage(CompareText('abc', 'ABC'));       // expect: 0
  ShowMessage(CompareText('a', 'B') < 0);       // expect: True
  ShowMessage(CompareText('Яблоко', 'яблоко')); // expect: 0
  ShowMessage(Chr(65) + Chr($44F));             // expect: Aя
  ShowMessage(Ord('A') + Ord('я'));             // expect: 1168
  s := 'abcdef';
  SetLength(s, 2);
  ShowMessage(s);                               // expect: ab
  v := VarArrayCreate([0, 4], varVariant);
  v[4] := 'kept';
  SetLength(v, 10);
  ShowMessage(IntToStr(Length(v)) + ' ' + v[4])  // expect: 10 kept
end.
