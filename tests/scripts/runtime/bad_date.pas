var d: TDateTime;
begin
  d := EncodeDate(2023, 2, 29)  // expect runtime error: 3:3: Invalid argument to date encode
end.
