begin
  ShowMessage('started');
  while True do ;
  ShowMessage('never')
end.
