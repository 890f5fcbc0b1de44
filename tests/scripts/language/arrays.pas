// Declared arrays of one and two dimensions, characters of strings, Variant
// arrays, value semantics of copies.
var
  a: array[1..5] of Integer;
  z: array[0..2] of String;
  m: array[0..2, 0..3] of Integer;
  i, j, sum: Integer;
  s, t: String;
  v, w: Variant;

begin
  for i := 1 to 5 do a[i] := i * i;
  sum := 0;
  for i := 1 to 5 do sum := sum + a[i];
  ShowMessage(sum);                        // expect: 55
  z[2] := 'two';
  ShowMessage(z[2] + '|' + z[0] + '|');    // expect: two||

  for i := 0 to 2 do
    for j := 0 to 3 do
      m[i, j] := i * 10 + j;
  m[1, 2] := 5;
  ShowMessage(m[1, 2]);                    // expect: 5
  ShowMessage(m[2, 3]);                    // expect: 23

  // characters of a string, read and written
  s := 'abc';
  s[2] := 'X';
  ShowMessage(s);                          // expect: aXc
  ShowMessage(s[3]);                       // expect: c
  s[1] := 'xyz';                           // the first character of the text
  ShowMessage(s);                          // expect: xXc
  t := '';
  for i := Length(s) downto 1 do t := t + s[i];
  ShowMessage(t);                          // expect: cXx

  // Variant arrays
  v := VarArrayCreate([0, 4], varVariant);
  for i := 0 to 4 do v[i] := i * 2;
  ShowMessage(Length(v));                  // expect: 5
  ShowMessage(v[3]);                       // expect: 6
  ShowMessage(v[3, 1]);                    // expect: 6
  w := v;                                  // a copy: changing it leaves v alone
  w[0] := 100;
  ShowMessage(IntToStr(v[0]) + ' ' + IntToStr(w[0]));  // expect: 0 100
  v := VarArrayCreate([1, 2, 1, 3], varInteger);
  v[2, 3] := 7;
  ShowMessage(v[2, 3]);                    // expect: 7
  ShowMessage(VarType(v))                  // expect: 8195
end.
