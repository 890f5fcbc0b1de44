// Strings built by appends, then scanned character by character and searched.
var s: String;
    i, k, digits, total: Integer;
begin
  total := 0;
  for k := 1 to 60000 do begin
    s := '';
    for i := 1 to 50 do s := s + IntToStr((i * k) mod 10);
    digits := 0;
    for i := 1 to Length(s) do
      if s[i] = '7' then digits := digits + 1;
    total := total + digits + Pos('77', s) + Length(Copy(s, 10, 20))
  end;
  ShowMessage(total)
end.
