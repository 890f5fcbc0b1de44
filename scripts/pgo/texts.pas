// Training: texts built, cut, searched and converted; characters read by index.
var s, t, u: String;
    i, k, n, total: Integer;
begin
  total := 0;
  for k := 1 to 3000 do begin
    s := '';
    for i := 1 to 30 do s := s + Chr(65 + (i * k) mod 26);
    t := LowerCase(s) + IntToStr(k) + UpperCase(Copy(s, 3, 5));
    n := 0;
    for i := 1 to Length(t) do
      if (t[i] >= 'a') and (t[i] <= 'm') then n := n + 1;
    u := t;
    Insert('xy', u, 3);
    Delete(u, 10, 2);
    total := total + n + Pos('B', s) + Length(u) + StrToInt('0' + IntToStr(k mod 50)) mod 7;
    if Trim('  ' + s + '  ') = s then total := total + 1;
    total := total + Length(Format('%d-%s', [k, Copy(s, 1, 4)]))
  end;
  ShowMessage(total)
end.
