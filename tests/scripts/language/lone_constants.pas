// A lone constant on the right of an assignment, of every kind, into targets
// of every kind: a plain variable converts it as its declared kind does, a
// Variant keeps it as it is, an element, a string character and a property
// take it through their own writes, and a constant too large for its target
// fails as the write would.
var i: Integer; d: Double; b: Boolean; s: String; c: Char; n64: Int64; v: Variant;
    a: array[0..2] of Integer; sl: TStringList;
begin
  i := 7; d := 7; b := True; s := 'text'; c := 'q'; n64 := 5000000000;
  ShowMessage(IntToStr(i) + ' ' + FloatToStr(d) + ' ' + BoolToStr(b) + ' ' + s + ' ' + c + ' ' + IntToStr(n64));
  // expect: 7 7 -1 text q 5000000000
  d := 2.5; s := ''; c := #65;
  ShowMessage(FloatToStr(d) + ' [' + s + '] ' + c);  // expect: 2.5 [] A
  v := 3; ShowMessage(VarType(v));                    // expect: 3
  v := 'x'; ShowMessage(v);                           // expect: x
  v := 2.25; ShowMessage(v);                          // expect: 2.25
  v := nil; ShowMessage(VarType(v));                  // expect: 3
  v := Null; ShowMessage(VarType(v));                 // expect: 1
  a[1] := 9; a[2] := $7F;
  ShowMessage(IntToStr(a[0]) + IntToStr(a[1]) + ' ' + IntToStr(a[2]));  // expect: 09 127
  s := 'abc'; s[2] := 'X'; ShowMessage(s);           // expect: aXc
  sl := TStringList.Create;
  sl.Text := 'one';
  sl.Sorted := True;
  ShowMessage(sl[0] + ' ' + BoolToStr(sl.Sorted));   // expect: one -1
  sl.Free;
  i := 5000000000;                                    // expect runtime error: 27:3: Overflow while converting variant of type (Int64) into type (Integer)
end.
