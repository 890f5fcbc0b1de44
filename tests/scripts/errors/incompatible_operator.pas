var s: String;
begin
  s := 'a' * 'b'  // expect error: 3:13: Incompatible types
end.
