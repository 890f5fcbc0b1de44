// Training: recursive functions and procedures, by-value and by-reference
// parameters, locals that a nested call must not disturb.
function Tak(x, y, z: Integer): Integer;
begin
  if y < x then
    Result := Tak(Tak(x - 1, y, z), Tak(y - 1, z, x), Tak(z - 1, x, y))
  else
    Result := z
end;

function Depth(n: Integer; f: Double): Double;
var half: Double;
begin
  half := f / 2.0;
  if n = 0 then Result := half else Result := Depth(n - 1, half + 1.0) + half
end;

procedure Count(n: Integer; var total: Integer);
var k: Integer;
begin
  k := n mod 3;
  total := total + k;
  if n > 0 then Count(n - 1, total)
end;

var i, total: Integer;
    d: Double;
begin
  total := 0;
  d := 0;
  for i := 1 to 40 do begin
    total := total + Tak(14, 8, 2);
    d := d + Depth(200, i);
    Count(300, total)
  end;
  ShowMessage(IntToStr(total) + ' ' + FloatToStr(d))
end.
