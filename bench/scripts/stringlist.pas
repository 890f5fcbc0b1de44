// A string list: appends, a sort, a walk over the items and look-ups.
var sl: TStringList;
    i, k, total: Integer;
begin
  total := 0;
  for k := 1 to 24 do begin
    sl := TStringList.Create;
    for i := 1 to 20000 do sl.Add(IntToStr((i * 7919 + k) mod 20011));
    sl.Sort;
    for i := 0 to sl.Count - 1 do total := total + Length(sl[i]);
    total := total + sl.IndexOf('5000') + sl.IndexOf('12345');
    sl.Free
  end;
  ShowMessage(total)
end.
