uses 'badunit.pas';
begin end.
