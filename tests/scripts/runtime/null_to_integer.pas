var i: Integer;
    v: Variant;
begin
  v := Null;
  i := v  // expect runtime error: 5:3: Could not convert variant of type (Null) into type (Integer)
end.
