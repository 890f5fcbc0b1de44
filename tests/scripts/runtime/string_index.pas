var s: String;
begin
  s := 'abc';
  ShowMessage(s[3]);  // expect: c
  ShowMessage(s[4])  // expect runtime error: 5:3: Range check error
end.
