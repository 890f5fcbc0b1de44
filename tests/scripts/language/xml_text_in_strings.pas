// Texts that look like XML character references or markup keep every
// character through the intermediate program.
begin
  ShowMessage('&#65;&#66;');     // expect: &#65;&#66;
  ShowMessage('&quot;');         // expect: &quot;
  ShowMessage(Length('&#65;'));  // expect: 5
  ShowMessage('<&amp;>');        // expect: <&amp;>
  ShowMessage('a & b')           // expect: a & b
end.
