// The sieve of Eratosthenes over an array of Booleans, eight times.
const N = 1000000;
var flags: array[0..1000000] of Boolean;
    i, j, count, rep: Integer;
begin
  for rep := 1 to 8 do begin
    for i := 2 to N do flags[i] := True;
    count := 0;
    for i := 2 to N do
      if flags[i] then begin
        count := count + 1;
        j := i + i;
        while j <= N do begin
          flags[j] := False;
          j := j + i
        end
      end
  end;
  ShowMessage(count)
end.
