const C 5;  // expect error: 1:9: '=' expected
begin
end.
