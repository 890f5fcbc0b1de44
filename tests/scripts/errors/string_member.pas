var s: String;
begin
  s := s.Text  // expect error: 3:14: Strings doesn't have properties or methods
end.
