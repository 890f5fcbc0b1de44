// Texts of millions of characters: doubling, search and copy at the far end;
// many short appends, which grow the text in place (a copy per append would
// not finish).
var s, t: String;
    i: Integer;
    v: Variant;
begin
  s := 'x';
  for i := 1 to 24 do s := s + s;
  ShowMessage(Length(s));                     // expect: 16777216
  s[Length(s)] := 'y';
  ShowMessage(Pos('y', s));                   // expect: 16777216
  ShowMessage(Copy(s, Length(s) - 2, 5));     // expect: xxy
  t := '';
  for i := 1 to 500000 do t := t + 'ab';
  ShowMessage(Length(t));                     // expect: 1000000
  ShowMessage(Copy(t, 999999, 2));            // expect: ab
  // Element writes into a Variant array edit it where it stands.
  v := VarArrayCreate([0, 499999], varVariant);
  for i := 0 to 499999 do v[i] := i;
  ShowMessage(v[499999])                      // expect: 499999
end.
