// Calls into the host: a host object's published property written and read,
// and registered host functions, in a loop.
var c: TComponent;
    i, s: Integer;
begin
  c := TComponent.Create(nil);
  s := 0;
  for i := 1 to 2000000 do begin
    c.Tag := i mod 1000;
    s := (s + c.Tag + Ord(Chr(65 + i mod 26))) mod 1000003
  end;
  Screen_Cursor('crDefault');
  c.Free;
  ShowMessage(s)
end.
