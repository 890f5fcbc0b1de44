// Appending to a text variable in place keeps the language's rules: the target
// is read before the value, other holders of the text keep theirs, and a value
// that is not a text adds by the value model.
var t, u: String;
    v, w: Variant;

function Grow: String;
begin
  t := t + '!';
  Result := '?'
end;

begin
  t := 'ab';
  u := t;
  t := t + 'cd';
  ShowMessage(u + ' ' + t);           // expect: ab abcd
  t := t + t;
  ShowMessage(t);                     // expect: abcdabcd
  t := 'x';
  t := t + Grow;
  ShowMessage(t);                     // expect: x?
  t := '';
  t := t + Grow;
  ShowMessage(t);                     // expect: ?
  t := '12';
  v := 5;
  t := t + v;
  ShowMessage(t);                     // expect: 17
  v := VarArrayCreate([0, 2], varVariant);
  v[0] := 1;
  w := v;
  v[0] := 2;
  ShowMessage(IntToStr(w[0]) + IntToStr(v[0]))   // expect: 12
end.
