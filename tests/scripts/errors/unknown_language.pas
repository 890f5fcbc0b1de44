#language Basic
begin
end.
// expect error: Language 'Basic' not found
