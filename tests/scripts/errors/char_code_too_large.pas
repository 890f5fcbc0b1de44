begin
  ShowMessage(#99999999999)  // expect error: 2:27: '99999999999' is not a valid integer value
end.
