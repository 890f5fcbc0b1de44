// Training: the classes library (sorted string lists, names and values,
// comma texts, memory streams, XML items) and components owned by a component,
// their published properties read and written through several variables.
var words, pairs: TStringList;
    root, child: TComponent;
    parts: array[1..40] of TComponent;
    stream: TMemoryStream;
    doc: TvxXMLItem;
    i, k, at, total: Integer;
    w, back: String;
begin
  total := 0;
  words := TStringList.Create;
  words.Sorted := True;
  for i := 1 to 6000 do begin
    w := UpperCase(Chr(97 + i mod 23)) + Chr(97 + (i div 23) mod 26) + IntToStr(i mod 97);
    if not words.Find(w, at) then words.Add(w) else total := total + at
  end;
  for i := words.Count - 1 downto 0 do
    if i mod 5 = 0 then words.Delete(i);
  total := total + words.Count + words.IndexOf('Ab1');
  pairs := TStringList.Create;
  pairs.CommaText := 'red=1,green=2,blue=3,cyan=4,magenta=5,yellow=6';
  for k := 1 to 20000 do begin
    i := k mod pairs.Count;
    pairs.Values[pairs.Names[i]] := IntToStr(StrToInt(pairs.Values[pairs.Names[i]]) + k mod 7);
    if k mod 500 = 0 then pairs.Move(0, pairs.Count - 1)
  end;
  total := total + Length(pairs.CommaText) + pairs.IndexOfName('blue');

  root := TComponent.Create(nil);
  for i := 1 to 40 do begin
    child := TComponent.Create(root);
    child.Name := 'part' + IntToStr(i);
    child.Tag := i * 3;
    parts[i] := child
  end;
  for k := 1 to 100000 do begin
    child := parts[k mod 40 + 1];
    child.Tag := child.Tag + 1;
    if child.Owner = root then total := (total + child.Tag + Length(child.Name)) mod 1000003
  end;
  root.Free;

  stream := TMemoryStream.Create;
  for i := 1 to 2000 do stream.Write(IntToStr(i) + ';', Length(IntToStr(i)) + 1);
  stream.Position := 0;
  back := '';
  while stream.Position < stream.Size do begin
    stream.Read(w, 16);
    back := back + Copy(w, 1, 2)
  end;
  stream.Free;
  total := total + Length(back);

  doc := TvxXMLItem.Create;
  doc.Name := 'list';
  for i := 1 to 1500 do begin
    with doc.Add do begin
      Name := 'entry';
      Prop['key'] := words[i mod words.Count];
      Prop['n'] := IntToStr(i)
    end
  end;
  for i := 0 to doc.Count - 1 do total := total + Length(doc.Items[i].Prop['key']) + StrToInt(doc[i].Prop['n']) mod 3;
  doc.Free;
  words.Free;
  pairs.Free;
  ShowMessage(total)
end.
