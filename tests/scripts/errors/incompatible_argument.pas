var s: String;
begin
  s := IntToStr('x')  // expect error: 3:20: Incompatible types: 'Integer', 'String'
end.
