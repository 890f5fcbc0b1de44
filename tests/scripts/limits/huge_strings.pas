// Texts of millions of characters: doubling, search and copy at the far end;
// many short appends.
var s, t: String;
    i: Integer;
begin
  s := 'x';
  for i := 1 to 24 do s := s + s;
  ShowMessage(Length(s));                     // expect: 16777216
  s[Length(s)] := 'y';
  ShowMessage(Pos('y', s));                   // expect: 16777216
  ShowMessage(Copy(s, Length(s) - 2, 5));     // expect: xxy
  t := '';
  for i := 1 to 20000 do t := t + 'ab';
  ShowMessage(Length(t));                     // expect: 40000
  ShowMessage(Copy(t, 39999, 2))              // expect: ab
end.
