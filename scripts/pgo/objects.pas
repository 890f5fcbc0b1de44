// Training: string lists and components from the classes library,
// their methods and properties, and library functions called in loops.
var sl, names: TStringList;
    c: TComponent;
    i, k, total: Integer;
begin
  total := 0;
  for k := 1 to 6 do begin
    sl := TStringList.Create;
    for i := 1 to 4000 do sl.Add(IntToStr((i * 7919 + k) mod 4001));
    sl.Sort;
    for i := 0 to sl.Count - 1 do total := total + Length(sl[i]) + Length(sl.Strings[i]);
    total := total + sl.IndexOf('2000');
    sl.Values['key'] := 'value';
    total := total + Length(sl.Values['key']) + Length(sl.Text) mod 100;
    sl.Free
  end;
  names := TStringList.Create;
  for i := 1 to 3000 do names.Add('n' + IntToStr(i) + '=' + IntToStr(i * 3));
  for i := 1 to 3000 do total := (total + StrToInt(names.Values['n' + IntToStr(i)])) mod 1000003;
  names.Free;
  c := TComponent.Create(nil);
  for i := 1 to 100000 do begin
    c.Tag := i mod 1000;
    total := (total + c.Tag + Ord(Chr(65 + i mod 26)) + Round(Sqrt(i)) + Trunc(Abs(-i * 1.5)) mod 3) mod 1000003
  end;
  c.Free;
  ShowMessage(total)
end.
