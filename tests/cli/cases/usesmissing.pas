uses 'nounit.pas';
begin end.
