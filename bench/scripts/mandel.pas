// Real arithmetic: the points of a 900 x 900 grid inside the Mandelbrot set.
var x, y, i, count: Integer;
    cr, ci, zr, zi, t: Double;
begin
  count := 0;
  for y := 0 to 899 do
    for x := 0 to 899 do begin
      cr := x / 450.0 - 2.0;
      ci := y / 450.0 - 1.0;
      zr := 0; zi := 0; i := 0;
      while (i < 100) and (zr * zr + zi * zi <= 4.0) do begin
        t := zr * zr - zi * zi + cr;
        zi := 2 * zr * zi + ci;
        zr := t;
        i := i + 1
      end;
      if i = 100 then count := count + 1
    end;
  ShowMessage(count)
end.
