// Format, FormatFloat, FormatDateTime and FormatMaskText.
begin
  ShowMessage(Format('%d-%s', [5, 'x']));                        // expect: 5-x
  ShowMessage(Format('[%5d|%-5d|%.3d]', [42, 42, 7]));           // expect: [   42|42   |007]
  ShowMessage(Format('%.2f %e', [3.14159, 12345.678]));          // expect: 3.14 1.23456780000000E+004
  ShowMessage(Format('%x %u %s%%', [255, 7, 'p']));              // expect: FF 7 p%
  ShowMessage(Format('%1:s %0:s', ['a', 'b']));                  // expect: b a
  ShowMessage(Format('[%*d]', [4, 9]));                          // expect: [   9]
  ShowMessage(Format('%n', [1234567.891]));                      // expect: 1,234,567.89
  ShowMessage(FormatFloat('0.00', 3.14159));                     // expect: 3.14
  ShowMessage(FormatFloat('#,##0.00', 1234567.891));             // expect: 1,234,567.89
  ShowMessage(FormatFloat('000', 7));                            // expect: 007
  ShowMessage(FormatFloat('#.##', 0.5));                         // expect: .5
  ShowMessage(FormatFloat('0.00;(0.00);zero', -2.5));            // expect: (2.50)
  ShowMessage(FormatFloat('0.00;(0.00);zero', 0));               // expect: zero
  ShowMessage(FormatFloat('0.0E+00', 12345));                    // expect: 1.2E+04
  ShowMessage(FormatFloat('"n="0', 5));                          // expect: n=5
  ShowMessage(FormatDateTime('yyyy-mm-dd hh:nn:ss', EncodeDate(2024, 2, 29) + EncodeTime(7, 8, 9, 0)));
  // expect: 2024-02-29 07:08:09
  ShowMessage(FormatDateTime('d/m/yy ddd mmm', EncodeDate(2024, 3, 5)));   // expect: 5-3-24 Tue Mar
  ShowMessage(FormatDateTime('dddd mmmm', EncodeDate(2024, 3, 5)));        // expect: Tuesday March
  ShowMessage(FormatDateTime('h:nn am/pm', EncodeTime(15, 4, 0, 0)));      // expect: 3:04 pm
  ShowMessage(FormatDateTime('h a/p', EncodeTime(9, 0, 0, 0)));            // expect: 9 a
  ShowMessage(FormatDateTime('hh:nn:ss.zzz', EncodeTime(1, 2, 3, 45)));    // expect: 01:02:03.045
  ShowMessage(FormatDateTime('"day" d', EncodeDate(2024, 3, 5)));          // expect: day 5
  ShowMessage(FormatMaskText('(999) 000-0000;0;_', '5551234567'));         // expect: (555) 123-4567
  ShowMessage(FormatMaskText('(999) 000-0000;1;_', '(555) 123-4567'));     // expect: (555) 123-4567
  ShowMessage(FormatMaskText('>LL-00;0;*', 'ab12'))                        // expect: AB-12
end.
