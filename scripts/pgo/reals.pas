// Training: real arithmetic of many shapes (variables with variables and
// constants, nested products and sums, divisions, comparisons of sums) in
// iterations that run until a value converges or leaves a bound.
var i, k, steps, inside: Integer;
    x, v, a, dt, energy, r, s, p, q, re, im, t, lim: Double;
begin
  lim := 4.0;
  // A damped oscillator, stepped until it has lost most of its energy.
  x := 1.0; v := 0.0; dt := 0.001; steps := 0;
  energy := 0.5 * x * x + 0.5 * v * v;
  while (energy > 0.0001) and (steps < 2000000) do begin
    a := -x - 0.05 * v;
    v := v + a * dt;
    x := x + v * dt;
    energy := 0.5 * x * x + 0.5 * v * v;
    steps := steps + 1
  end;
  // Newton's square roots and polynomials by Horner's rule.
  s := 0;
  for i := 1 to 20000 do begin
    r := i;
    t := r / 2 + 1;
    for k := 1 to 6 do t := (t + r / t) * 0.5;
    p := ((2.5 * t - 1.25) * t + 0.75) * t - 3;
    s := s + p / (1 + t * t)
  end;
  // A body on an orbit around a fixed mass, stepped in time; the steps it
  // spends near the mass are counted.
  re := 1.0; im := 0.0; p := 0.0; q := 1.1; inside := 0;
  for i := 1 to 300000 do begin
    r := re * re + im * im;
    t := r * Sqrt(r);
    p := p - re / t * 0.001;
    q := q - im / t * 0.001;
    re := re + p * 0.001;
    im := im + q * 0.001;
    if (r < 0.5) or (re * p + im * q < 0.0) and (r <= lim) then inside := inside + 1
  end;
  ShowMessage(IntToStr(steps) + ' ' + FloatToStr(s + energy) + ' ' + IntToStr(inside))
end.
