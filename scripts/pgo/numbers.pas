// Training: integer and real arithmetic, comparisons and Boolean operators in
// for, while and repeat loops, case and if statements.
var i, j, k, a, b, hits: Integer;
    x, y, sum, step: Double;
    done: Boolean;
begin
  hits := 0;
  for i := 1 to 1500 do
    for j := 1 to 300 do begin
      a := (i * 31 + j * 17) mod 97;
      b := (i xor j) and 255;
      if (a > 40) and (b < 128) or (a = 7) then hits := hits + 1
      else if not (a <> b) then hits := hits - 1;
      case a mod 4 of
        0: hits := hits + 2;
        1, 2: hits := hits - 1;
      else hits := hits + a div 50 end
    end;
  sum := 0.0;
  step := 1.0 / 200000;
  x := 0.0;
  while x < 1.0 do begin
    y := 4.0 / (1.0 + x * x);
    sum := sum + y * step;
    x := x + step
  end;
  k := 0;
  done := False;
  repeat
    k := k + 1;
    if k * k > 5000000 then done := True
  until done;
  ShowMessage(IntToStr(hits) + ' ' + FloatToStr(sum) + ' ' + IntToStr(k))
end.
