// A text longer than memory (or a text's size) allows is an ordinary run-time
// error at the statement that asked for it.
var s: String;
begin
  s := 'abcdefgh';
  SetLength(s, 2000000000);  // expect runtime error: 6:3: Out of memory
  ShowMessage('never')
end.
