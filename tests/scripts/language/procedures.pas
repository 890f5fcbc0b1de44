// Procedures and functions: results, parameters by value and by reference,
// recursion (direct, mutual, with swapped arguments), locals per call, nested
// routines, exit, globals.
var g, a, b: Integer;
    s: String;

function Fact(n: Integer): Integer;
begin
  if n <= 1 then Result := 1 else Result := n * Fact(n - 1)
end;

function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2)
end;

function Ack(m, n: Integer): Integer;
begin
  if m = 0 then Result := n + 1
  else if n = 0 then Result := Ack(m - 1, 1)
  else Result := Ack(m - 1, Ack(m, n - 1))
end;

// Mutual recursion: every routine heading is known before any body is built.
function IsEven(n: Integer): Boolean;
begin
  if n = 0 then Result := True else Result := IsOdd(n - 1)
end;

function IsOdd(n: Integer): Boolean;
begin
  if n = 0 then Result := False else Result := IsEven(n - 1)
end;

procedure Swap(var x, y: Integer);
var t: Integer;
begin
  t := x; x := y; y := t
end;

procedure NoChange(x: Integer);
begin
  x := 99
end;

// Both arguments are evaluated before either parameter is assigned, and the
// caller's values come back after the inner call.
function Swapped(p, q, depth: Integer): String;
begin
  if depth = 0 then Result := IntToStr(p) + IntToStr(q)
  else Result := Swapped(q, p, depth - 1) + '/' + IntToStr(p) + IntToStr(q)
end;

// Each call has its own locals.
function Keep(n: Integer): Integer;
var local: Integer;
begin
  local := n * 10;
  if n > 0 then Keep(n - 1);
  Result := local
end;

// A parameter written in the body; the inner calls must not see or undo the writes.
function Nodes(n: Integer): Integer;
begin
  Result := 1;
  while n > 0 do begin
    n := n - 1;
    Result := Result + Nodes(n)
  end
end;

procedure Early(n: Integer);
begin
  s := s + 'a';
  if n > 0 then exit;
  s := s + 'b'
end;

function Outer(x: Integer): Integer;
  function Inner(y: Integer): Integer;
  begin
    Result := y * 10
  end;
begin
  Result := Inner(x) + 1
end;

procedure Bump;
begin
  g := g + 1
end;

function NoArgs: String;
begin
  Result := 'none'
end;

begin
  ShowMessage(Fact(10));                    // expect: 3628800
  ShowMessage(Fib(20));                     // expect: 6765
  ShowMessage(Ack(2, 3));                   // expect: 9
  ShowMessage(IsEven(10));                  // expect: True
  ShowMessage(IsOdd(10));                   // expect: False
  a := 1; b := 2;
  Swap(a, b);
  ShowMessage(IntToStr(a) + IntToStr(b));   // expect: 21
  NoChange(a);
  ShowMessage(a);                           // expect: 2
  Swap(a, 5);                               // the write-back to a constant is dropped
  ShowMessage(a);                           // expect: 5
  ShowMessage(Swapped(1, 2, 2));               // expect: 12/21/12
  ShowMessage(Keep(3));                     // expect: 30
  ShowMessage(Nodes(5));                    // expect: 32
  s := '';
  Early(1); Early(0);
  ShowMessage(s);                           // expect: aab
  ShowMessage(Outer(4));                    // expect: 41
  g := 0;
  Bump; Bump; Bump;
  ShowMessage(g);                           // expect: 3
  ShowMessage(NoArgs + '!');                // expect: none!
  Fact(3);                                  // a function called for its effect
  ShowMessage(Fact(Fact(3)))                // expect: 720
end.
