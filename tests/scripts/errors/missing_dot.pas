begin
end;  // expect error: 2:4: '.' expected
