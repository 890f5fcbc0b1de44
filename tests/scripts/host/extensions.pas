// The host's constants, procedure and function under their aliases, in any
// letter case; without a window the cursor calls change nothing visible.
var n: Integer;
begin
  ShowMessage(FloatToStr(Ускорение_свободного_падения));  // expect: 9.8
  ShowMessage(FloatToStr(Скорость_света));                // expect: 299792458
  ShowMessage(Speed_of_light = скорость_СВЕТА);           // expect: True
  Экран_Курсор('crHourGlass');
  SCREEN_CURSOR;
  Screen_Cursor('no such cursor');
  n := Files_List_Get(nil, '/');                          // no list: nothing to fill
  ShowMessage(n);                                         // expect: 0
  n := файлы_список_получить(nil);
  ShowMessage(n)                                          // expect: 0
end.
