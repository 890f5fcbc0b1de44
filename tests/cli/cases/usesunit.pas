uses 'greet.pas';
begin
  Greet('unit')
end.
