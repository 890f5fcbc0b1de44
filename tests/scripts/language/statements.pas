// Every statement: assignment, calls, if, case, the three loops with break and
// continue, compound and empty statements, exit of the main program.
var i, j, n, count: Integer;
    s: String;

procedure Show(x: Variant);
begin
  ShowMessage(x)
end;

begin
  i := 5;
  if i > 3 then Show('big') else Show('small');              // expect: big
  if i > 10 then Show('never');
  if i > 3 then if i > 10 then Show('a') else Show('b');      // expect: b
  if i < 3 then Show('x') else if i < 6 then Show('y') else Show('z');  // expect: y

  // case: the first matching branch only, ranges, lists, else, no match
  case 5 of 1: Show('one'); 3..7: Show('3..7'); 5: Show('five') else Show('other') end;  // expect: 3..7
  case 9 of 1, 2: Show('x') else Show('else') end;            // expect: else
  case 'b' of 'a': Show('A'); 'b', 'c': Show('BC'); end;      // expect: BC
  case 0 of 1: Show('never') end;
  case i * 2 of 10: begin Show('ten'); Show('still ten') end end;
  // expect: ten
  // expect: still ten

  // for: the count is fixed before the first iteration; the variable keeps the last value
  count := 0;
  for i := 1 to 3 do count := count + 1;
  Show(IntToStr(count) + ' ' + IntToStr(i));                  // expect: 3 3
  i := 42;
  for i := 3 to 1 do Show('never');
  Show(i);                                                     // expect: 42
  for i := 5 downto 5 do Show(i);                              // expect: 5
  s := '';
  for i := 3 downto 1 do s := s + IntToStr(i);
  Show(s);                                                     // expect: 321
  n := 2; count := 0;
  for i := 1 to n do begin n := n + 10; count := count + 1 end;
  Show(count);                                                 // expect: 2
  for i := 1 to 10 do if i = 4 then break;
  Show(i);                                                     // expect: 4
  s := '';
  for i := 1 to 3 do
    for j := 1 to 3 do begin
      if j = 2 then break;                                     // ends the inner loop only
      s := s + IntToStr(i) + IntToStr(j) + ';'
    end;
  Show(s);                                                     // expect: 11;21;31;
  s := '';
  for i := 1 to 5 do begin
    if i mod 2 = 0 then continue;
    s := s + IntToStr(i)
  end;
  Show(s);                                                     // expect: 135

  // while
  i := 0;
  while i < 5 do i := i + 2;
  Show(i);                                                     // expect: 6
  while i < 5 do Show('never');
  i := 0; s := '';
  while True do begin
    i := i + 1;
    if i > 4 then break;
    if i = 2 then continue;
    s := s + IntToStr(i)
  end;
  Show(s);                                                     // expect: 134

  // repeat: the body runs at least once
  i := 0;
  repeat i := i + 1 until True;
  Show(i);                                                     // expect: 1
  repeat i := i * 2 until i > 100;
  Show(i);                                                     // expect: 128
  s := '';
  repeat
    i := i - 50;
    if i < 0 then break;
    s := s + IntToStr(i) + ';'
  until False;
  Show(s);                                                     // expect: 78;28;

  // compound and empty statements
  begin end;
  begin ; ; end;
  ;

  Show('last');                                                // expect: last
  exit;
  Show('never')
end.
