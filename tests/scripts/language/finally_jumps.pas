// break and continue that leave a try ... finally: the whole finally part runs,
// then the jump goes on (in every kind of loop, and through nested finally parts).
var i: Integer;
    s: String;
begin
  s := '';
  for i := 1 to 3 do
    try
      s := s + 'b' + IntToStr(i);
      if i = 2 then break;
      if i = 1 then continue;
      s := s + 'never'
    finally
      s := s + 'f';
      s := s + 'g;'
    end;
  ShowMessage(s);           // expect: b1fg;b2fg;

  s := ''; i := 0;
  while i < 3 do
  begin
    i := i + 1;
    try
      if i = 1 then continue;
      break
    finally
      s := s + 'x';
      s := s + IntToStr(i)
    end
  end;
  ShowMessage(s);           // expect: x1x2

  s := ''; i := 0;
  repeat
    i := i + 1;
    try
      try
        if i = 2 then break;
        continue
      finally
        s := s + 'in';
        s := s + IntToStr(i)
      end
    finally
      s := s + 'out';
      s := s + ';'
    end
  until i = 5;
  ShowMessage(s);           // expect: in1out;in2out;
  ShowMessage(i)            // expect: 2
end.
