#language Basic
begin end.
