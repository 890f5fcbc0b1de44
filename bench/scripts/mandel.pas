// Real arithmetic: the points of a 700 x 700 grid inside the Mandelbrot set.
var x, y, i, count: Integer;
    cr, ci, zr, zi, t: Double;
begin
  count := 0;
  for y := 0 to 699 do
    for x := 0 to 699 do begin
      cr := x / 350.0 - 2.0;
      ci := y / 350.0 - 1.0;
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
