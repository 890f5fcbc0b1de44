// Few statements, each building a large text: the time limit still ends the
// run (without it this runs for minutes).
var s: String; i, k: Integer;
begin
  ShowMessage('started');
  for k := 1 to 1000 do begin
    s := 'x';
    for i := 1 to 24 do s := s + s
  end;
  ShowMessage('never')
end.
