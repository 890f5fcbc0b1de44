// String lists, lists, streams and XML elements as scripts use them; a list
// used after it was freed stops the run with an ordinary error.
var sl: TStrings;
    sorted: TStringList;
    l: TList;
    a, b: TObject;
    m, copy: TMemoryStream;
    s: String;
    i: Integer;
    x: TvxXMLItem;
begin
  sl := TStringList.Create;
  ShowMessage(sl.ClassName);                    // expect: TStringList
  sl.Add('a=1');
  sl.Add('b=2');
  ShowMessage(sl.Values['b']);                  // expect: 2
  ShowMessage(sl.Names[1]);                     // expect: b
  ShowMessage(sl.IndexOfName('a'));             // expect: 0
  ShowMessage(sl[0]);                           // expect: a=1
  sl.Values['c'] := 'x y';
  ShowMessage(sl.CommaText);                    // expect: a=1,b=2,"c=x y"
  sl.Free;

  sorted := TStringList.Create;
  sorted.CommaText := 'pear,apple,fig';
  sorted.Sorted := True;
  ShowMessage(sorted.CommaText);                // expect: apple,fig,pear
  ShowMessage(sorted.Find('banana', i));        // expect: False
  ShowMessage(i);                               // expect: 1
  sorted.Duplicates := dupError;
  try
    sorted.Add('fig')
  except
    ShowMessage(ExceptionClassName)             // expect: EStringListError
  end;
  sorted.Free;

  l := TList.Create;
  a := TObject.Create;
  b := TObject.Create;
  ShowMessage(l.Add(a));                        // expect: 0
  ShowMessage(l.Add(a));                        // expect: 1
  ShowMessage(l.Remove(b));                     // expect: -1
  ShowMessage(l.Remove(a));                     // expect: 0
  ShowMessage(l.Count);                         // expect: 1
  a.Free;
  b.Free;

  m := TMemoryStream.Create;
  m.Write('ABCD', 4);
  ShowMessage(m.Seek(0, soFromEnd));            // expect: 4
  m.Position := 0;
  ShowMessage(m.Read(s, 3));                    // expect: 3
  ShowMessage(s);                               // expect: ABC
  m.Position := m.Size;
  ShowMessage(m.Read(s, 10));                   // expect: 0
  ShowMessage('[' + s + ']');                   // expect: []
  ShowMessage(m.Write('xy', 100));              // expect: 2
  m.Position := 2;
  copy := TMemoryStream.Create;
  ShowMessage(copy.CopyFrom(m, 0));             // expect: 6
  copy.Free;
  m.Free;

  x := TvxXMLItem.Create;
  x.Name := 'root';
  x.FindItem('child').Prop['id'] := '7';
  ShowMessage(x.Find('CHILD'));                 // expect: 0
  ShowMessage(x[0].Text);                       // expect: id="7"
  ShowMessage(x.Find('other'));                 // expect: -1
  ShowMessage(x.Count);                         // expect: 1
  x.Free;

  l.Free;
  l.Add(nil)  // expect runtime error: 75:3: Invalid object reference
end.
