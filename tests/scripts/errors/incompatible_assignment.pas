var i: Integer;
begin
  i := 1.5  // expect error: 3:11: Incompatible types: 'Integer', 'Extended'
end.
