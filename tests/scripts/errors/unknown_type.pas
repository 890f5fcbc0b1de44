var t: TNoSuchType;  // expect error: 1:19: Unknown type: 'TNoSuchType'
begin
end.
