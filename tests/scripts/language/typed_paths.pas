// Assignments, loops and calls that the interpreter computes on raw numbers
// must give what the general Variant arithmetic gives: the Integer limits,
// Int64, Double overflow, Null, Booleans and texts that look like numbers in
// Variants, a loop counter the body changes, recursion keeping each call's
// locals, results and by-reference parameters.
var i, j: Integer;
    d: Double;
    n64: Int64;
    v: Variant;
    s: String;

function Half(n: Integer): Double;
begin
  if n <= 0 then Result := 0 else Result := Half(n - 1) + 0.5
end;

procedure Count(n: Integer; var c: Integer);
begin
  if n > 0 then begin
    c := c + 1;
    Count(n - 1, c)
  end
end;

function Keep(n: Integer): Integer;
var t: Integer;
    u: String;
begin
  t := n * 10;
  u := IntToStr(n);
  if n > 0 then Keep(n - 1);
  Result := t;
  s := s + u + ':' + IntToStr(t) + ' '
end;

begin
  i := 2147483646; i := i + 1; ShowMessage(i);                    // expect: 2147483647
  try i := i + 1 except ShowMessage(ExceptionMessage) end;       // expect: Overflow while converting variant of type (Double) into type (Integer)
  ShowMessage(i);                                                 // expect: 2147483647
  i := -2147483647; i := i - 1; ShowMessage(i);                   // expect: -2147483648
  try i := i - 1 except ShowMessage(ExceptionMessage) end;       // expect: Overflow while converting variant of type (Double) into type (Integer)
  i := 65536; try i := i * 65536 except ShowMessage(ExceptionMessage) end; // expect: Overflow while converting variant of type (Double) into type (Integer)
  ShowMessage(i);                                                 // expect: 65536
  i := 7; i := i * (0 - 3); ShowMessage(i);                       // expect: -21
  d := 1.5; d := d + 1; ShowMessage(d);                           // expect: 2.5
  i := 3; d := 0.25; d := d + i; ShowMessage(d);                  // expect: 3.25
  d := 1.0E308; try d := d * 10 except ShowMessage(ExceptionMessage) end; // expect: Floating point overflow
  ShowMessage(d);                                                 // expect: 1E308
  v := '5'; v := v + 1; ShowMessage(v);                           // expect: 6
  v := Null; v := v + 1; ShowMessage(VarType(v));                 // expect: 1
  v := 7; v := v * 3; ShowMessage(v);                             // expect: 21
  v := 7; v := v / 2; ShowMessage(v);                             // expect: 3.5
  n64 := 2147483647; n64 := n64 + 1; ShowMessage(n64);            // expect: 2147483648
  v := 2147483647; v := v + 1; ShowMessage(v);                    // expect: 2147483648
  v := True; v := v + 1; ShowMessage(v);                          // expect: 0
  for i := 1 to 3 do begin ShowMessage(i); i := i + 10 end;
  // expect: 1
  // expect: 2
  // expect: 3
  ShowMessage(i);                                                 // expect: 13
  ShowMessage(Half(4));                                           // expect: 2
  j := 0; Count(5, j); ShowMessage(j);                            // expect: 5
  s := ''; ShowMessage(Keep(3));                                  // expect: 30
  ShowMessage(s);                                                 // expect: 0:0 1:10 2:20 3:30 
end.
