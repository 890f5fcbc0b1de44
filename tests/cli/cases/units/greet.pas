// A unit found through the include path.
procedure Greet(Name: String);
begin
  ShowMessage('hello, ' + Name)
end;

begin
end.
