// The classes library as compiled scripts use it: construction through the
// class named in the script, string lists, lists, streams, components, the XML
// element and document, and the errors a script's try ... except sees for
// freed, forged and mistyped references. Each case is a script and what its
// ShowMessage calls showed, joined by "|".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "libraries/vx_iclassesrtti.h"
#include "rtl/vx_classes.h"
#include "script_fixture.h"

using namespace vx;

namespace {

// Compiles and runs small Pascal scripts against the classes library and compares the text they
// showed with what is expected. Most of the checking is in a table that one test walks through;
// the texts in it may name a scratch folder as "$DIR", which is filled in both in the script and
// in the expected output. The fixture makes that folder before a test and removes it afterwards,
// while compiling, running and collecting the output is left to the base fixture. A last test goes
// round the scripts and calls the library's callbacks directly, with a member name they do not
// know.
class ClassesScript : public testing_support::ScriptFixture {
protected:
  // Full path of the scratch folder. SetUp fills it, so Run and the expected texts can use it only
  // inside a test.
  std::string dir;

  void SetUp() override {
    // The base fixture is set up before anything of this class, and TearDown starts with it as
    // well.
    ScriptFixture::SetUp();
    // The test's name is part of the folder's name, so the two tests of this fixture never work in
    // the same folder within a run.
    dir = (std::filesystem::temp_directory_path() /
           ("vx_classes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    // A folder that exists already is no error here; files left in it stay, and a script opening
    // one with fmCreate starts it anew.
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    ScriptFixture::TearDown();
    // Takes the folder with all that the scripts saved in it. It comes last, after the base
    // fixture has been torn down.
    std::filesystem::remove_all(dir);
  }

  // Runs Source with every "$DIR" replaced by a scratch folder.
  std::string Run(std::string Source) {
    // Each turn replaces the first "$DIR", four characters long, and searches again from the
    // start. The loop ends because the path itself does not contain "$DIR". The scripts put the
    // mark inside a quoted Pascal string, as in '$DIR/a.txt', so the path becomes part of that
    // literal and must hold no single quote.
    for (auto at = Source.find("$DIR"); at != std::string::npos; at = Source.find("$DIR"))
      Source.replace(at, 4, dir);
    // The class name in front is needed: a plain Run would call this method again without end.
    // Source is a copy, so the table's text keeps its marks.
    return ScriptFixture::Run(Source);
  }
};

using Case = testing_support::ScriptCase;

// A procedure that shows the class and message of what a statement raised.
#define CATCH "except ShowMessage(ExceptionClassName + ': ' + ExceptionMessage) end;"

// Each entry has a name, a script and the expected output. CATCH is a string literal, so the
// compiler joins it to the script text around it. Some numbers: fmOpenReadWrite + fmShareDenyNone
// is 2 + 64 = 66. In the sorted list a, c, e a search for 'd' fails but sets the index to 2, the
// place where it would go, and 'z' gives 3, the end. Moving item 0 of w, x, y to 2 gives x, y, w;
// setting item 0 to 'X' and looking for 'W' then finds 2, as case is ignored.
const Case kCases[] = {
    {"constants and enumerations",
     "begin ShowMessage(fmCreate); ShowMessage(fmOpenReadWrite + fmShareDenyNone); ShowMessage(soFromEnd);"
     " ShowMessage(dupError); ShowMessage(poLandscape) end.",
     "65280|66|2|2|1"},
    {"the constructor registered on TStrings makes the class the script named",
     "var s: TStrings; l: TList; m: TStream; begin s := TStringList.Create; l := TList.Create;"
     " m := TMemoryStream.Create; ShowMessage(s.ClassName); ShowMessage(l.ClassName); ShowMessage(m.ClassName);"
     " s.Free; l.Free; m.Free end.",
     "TStringList|TList|TMemoryStream"},
    {"an abstract class cannot be created",
     "var s: TStrings; begin try s := TStrings.Create " CATCH " try TStream.Create " CATCH " end.",
     "EConvertError: Cannot create an instance of class TStrings|"
     "EConvertError: Cannot create an instance of class TStream"},
    {"names and values",
     "var sl: TStringList; begin sl := TStringList.Create; sl.Add('a=1'); sl.Add('b=2');"
     " ShowMessage(sl.Values['b']); ShowMessage(sl.Names[1]); ShowMessage(sl.IndexOfName('a'));"
     " ShowMessage(sl[0]); ShowMessage('[' + sl.Values['c'] + ']'); ShowMessage(sl.IndexOfName('c'));"
     " sl.Values['c'] := '3'; sl.Values['a'] := ''; ShowMessage(sl.CommaText); sl.Free end.",
     "2|b|0|a=1|[]|-1|b=2,c=3"},
    {"strings: insert, move, delete, index of, assignment through the default property",
     "var sl: TStringList; begin sl := TStringList.Create; sl.Add('x'); sl.Insert(0, 'w'); sl.Add('y');"
     " sl.Move(0, 2); sl[0] := 'X'; ShowMessage(sl.CommaText); ShowMessage(sl.IndexOf('W'));"
     " sl.Delete(1); ShowMessage(sl.Count); try sl.Delete(5) " CATCH " sl.Free end.",
     "X,y,w|2|2|EStringListError: List index out of bounds (5)"},
    {"comma text and text",
     "var sl: TStringList; begin sl := TStringList.Create; sl.CommaText := 'a,\"b c\",\"q\"\"\"';"
     " ShowMessage(sl.Count); ShowMessage(sl[1]); ShowMessage(sl[2]); ShowMessage(sl.CommaText);"
     " sl.Text := 'one' + #13#10 + 'two' + #10 + 'three'; ShowMessage(sl.Count); ShowMessage(sl[2]); sl.Free end.",
     "3|b c|q\"|a,\"b c\",\"q\"\"\"|3|three"},
    {"find sets the index also when it fails",
     "var sl: TStringList; i: Integer; begin sl := TStringList.Create; sl.Sorted := True;"
     " sl.Add('c'); sl.Add('a'); sl.Add('e'); ShowMessage(sl.CommaText);"
     " ShowMessage(sl.Find('d', i)); ShowMessage(i); ShowMessage(sl.Find('c', i)); ShowMessage(i);"
     " ShowMessage(sl.Find('z', i)); ShowMessage(i); sl.Free end.",
     "a,c,e|False|2|True|1|False|3"},
    {"duplicates in a sorted list",
     "var sl: TStringList; begin sl := TStringList.Create; sl.Sorted := True; ShowMessage(sl.Duplicates);"
     " sl.Add('a'); ShowMessage(sl.Add('a')); ShowMessage(sl.Count);"
     " sl.Duplicates := dupAccept; sl.Add('a'); ShowMessage(sl.Count);"
     " sl.Duplicates := dupError; ShowMessage(sl.Duplicates); try sl.Add('a') " CATCH
     " try sl.Insert(0, 'b') " CATCH " sl.Free end.",
     "0|0|1|2|2|EStringListError: String list does not allow duplicates|"
     "EStringListError: Operation not allowed on sorted list"},
    {"sorting at once, sort, and the sorted flag",
     "var sl: TStringList; begin sl := TStringList.Create; sl.CommaText := 'b,C,a'; sl.Sort;"
     " ShowMessage(sl.CommaText); ShowMessage(sl.Sorted); sl.CommaText := 'z,y'; sl.Sorted := True;"
     " ShowMessage(sl.CommaText); ShowMessage(sl.Sorted); sl.Free end.",
     "a,b,C|False|y,z|True"},
    {"objects attached to strings, and an object freed under the list",
     "var sl: TStringList; a, b: TList; begin sl := TStringList.Create; a := TList.Create; b := TList.Create;"
     " sl.AddObject('a', a); sl.InsertObject(0, 'b', b); ShowMessage(sl.IndexOfObject(a));"
     " ShowMessage(sl.Objects[0].ClassName); sl.Objects[0] := a; ShowMessage(sl.IndexOfObject(b));"
     " a.Free; ShowMessage(sl.Objects[1] = nil); ShowMessage(sl.IndexOfObject(nil)); b.Free; sl.Free end.",
     "1|TList|-1|True|0"},
    {"assign copies strings and rejects another class",
     "var a, b: TStringList; p: TPersistent; begin a := TStringList.Create; b := TStringList.Create;"
     " a.CommaText := 'x,y'; b.Assign(a); a.Clear; ShowMessage(b.CommaText); ShowMessage(a.Count);"
     " p := TPersistent.Create; try b.Assign(p) " CATCH " a.Free; b.Free; p.Free end.",
     "x,y|0|EConvertError: Cannot assign a TPersistent to a TStringList"},
    {"list: add, remove, index of, items, insert, delete",
     "var l: TList; a, b, c: TObject; begin l := TList.Create; a := TObject.Create; b := TObject.Create;"
     " c := TObject.Create; ShowMessage(l.Add(a)); ShowMessage(l.Add(b)); ShowMessage(l.Remove(c));"
     " ShowMessage(l.IndexOf(b)); l.Insert(0, c); ShowMessage(l.IndexOf(b)); ShowMessage(l.Remove(a));"
     " ShowMessage(l.Count); l[1] := a; ShowMessage(l.IndexOf(a)); l.Delete(0); ShowMessage(l.Count);"
     " ShowMessage(l[0] = a); ShowMessage(l.Add(nil)); try l.Delete(7) " CATCH
     " a.Free; ShowMessage(l[0] = nil); l.Free; b.Free; c.Free end.",
     "0|1|-1|1|2|1|2|1|1|True|1|EListError: List index out of bounds (7)|True"},
    {"an empty collection",
     "var c: TCollection; begin c := TCollection.Create; ShowMessage(c.Count); c.Clear;"
     " try ShowMessage(c[0].ClassName) " CATCH " c.Free end.",
     "0|EListError: List index out of bounds (0)"},
    {"stream bytes: seek, position, read, write",
     "var m: TMemoryStream; s: String; begin m := TMemoryStream.Create; ShowMessage(m.Write('ABCD', 4));"
     " ShowMessage(m.Seek(0, soFromEnd)); ShowMessage(m.Size); m.Position := 0; ShowMessage(m.Read(s, 3));"
     " ShowMessage(s); ShowMessage(m.Position); ShowMessage(m.Seek(-2, soFromCurrent)); m.Position := 4;"
     " s := 'old'; ShowMessage(m.Read(s, 10)); ShowMessage('[' + s + ']'); ShowMessage(m.Read(s, -1));"
     " try m.Seek(-1, soFromBeginning) " CATCH " m.Free end.",
     "4|4|4|3|ABC|3|1|0|[]|0|EInOutError: Invalid stream position"},
    {"write takes what the text has and one byte per character",
     "var m: TMemoryStream; s: String; begin m := TMemoryStream.Create; ShowMessage(m.Write('AB', 10));"
     " ShowMessage(m.Write('xyz', 0)); ShowMessage(m.Write('xyz', -5)); ShowMessage(m.Write(#$141 + #255, 2));"
     " m.Position := 0; ShowMessage(m.Read(s, 100)); ShowMessage(Copy(s, 1, 3)); ShowMessage(Ord(s[4]));"
     " m.Free end.",
     "2|0|0|2|4|ABA|255"},
    {"copy from: a count of 0 copies the whole source from its start",
     "var a, b: TMemoryStream; s: String; begin a := TMemoryStream.Create; b := TMemoryStream.Create;"
     " a.Write('hello', 5); ShowMessage(b.CopyFrom(a, 0)); ShowMessage(b.Size); a.Position := 1;"
     " ShowMessage(b.CopyFrom(a, 3)); b.Position := 0; b.Read(s, 100); ShowMessage(s);"
     " try b.CopyFrom(a, 10) " CATCH " a.Free; b.Free end.",
     "5|5|3|helloell|EReadError: Stream read error"},
    {"files: create, write, reopen, load into a string list and a memory stream",
     "var f: TFileStream; sl: TStringList; m: TMemoryStream; s: String;"
     " begin f := TFileStream.Create('$DIR/a.txt', fmCreate); f.Write('one' + #13#10 + 'two', 8); f.Free;"
     " f := TFileStream.Create('$DIR/a.txt', fmOpenRead or fmShareDenyWrite); ShowMessage(f.Size);"
     " f.Seek(5, soFromBeginning); f.Read(s, 3); ShowMessage(s); f.Free;"
     " sl := TStringList.Create; sl.LoadFromFile('$DIR/a.txt'); ShowMessage(sl.CommaText);"
     " sl.Add('three'); sl.SaveToFile('$DIR/b.txt'); m := TMemoryStream.Create; m.LoadFromFile('$DIR/b.txt');"
     " ShowMessage(m.Size); m.SaveToFile('$DIR/c.txt'); sl.LoadFromFile('$DIR/c.txt'); ShowMessage(sl.Count);"
     " try TFileStream.Create('$DIR/none.txt', fmOpenRead) " CATCH " m.Free; sl.Free end.",
     "8|two|one,two|17|3|EFOpenError: Cannot open file \"$DIR/none.txt\". No such file or directory"},
    {"string lists and memory streams through streams",
     "var sl, back: TStringList; m, n: TMemoryStream; begin sl := TStringList.Create; sl.CommaText := 'a,b';"
     " m := TMemoryStream.Create; sl.SaveToStream(m); ShowMessage(m.Size); m.Position := 0;"
     " back := TStringList.Create; back.LoadFromStream(m); ShowMessage(back.CommaText);"
     " n := TMemoryStream.Create; m.SaveToStream(n); n.LoadFromStream(n); ShowMessage(n.Size);"
     " n.Clear; ShowMessage(n.Size); sl.Free; back.Free; m.Free; n.Free end.",
     "6|a,b|6|0"},
    {"components and their owner",
     "var o, c: TComponent; begin o := TComponent.Create(nil); c := TComponent.Create(o);"
     " ShowMessage(o.Owner = nil); ShowMessage(c.Owner = o); c.Name := 'Child'; ShowMessage(c.Name);"
     " o.Free; try ShowMessage(c.Name) " CATCH " end.",
     "True|True|Child|EInvalidPointer: Invalid object reference"},
    {"xml elements",
     "var r, a: TvxXMLItem; begin r := TvxXMLItem.Create; r.Name := 'root'; a := r.Add; a.Name := 'A';"
     " a.Prop['x'] := '1<2'; ShowMessage(a.Text); ShowMessage(r.Find('a')); ShowMessage(r.Find('b'));"
     " ShowMessage(r.Count); ShowMessage(r.FindItem('b').Name); ShowMessage(r.Count);"
     " ShowMessage(r[1].Parent.Name); ShowMessage(a.Root.Name); ShowMessage(r.Parent = nil);"
     " a.Data := 42; ShowMessage(r.Items[0].Data); r.InsertItem(0, TvxXMLItem.Create); ShowMessage(r.Count);"
     " ShowMessage(r.Find('a')); try a.AddItem(r) " CATCH " r.Clear; ShowMessage(r.Count);"
     " try ShowMessage(a.Name) " CATCH " r.Free end.",
     "x=\"1&#60;2\"|0|-1|1|b|2|root|root|True|42|3|1|"
     "Exception: An XML item cannot contain itself|0|"
     "EInvalidPointer: Invalid object reference"},
    {"xml documents through a stream",
     "var d, e: TvxXMLDocument; m: TMemoryStream; begin d := TvxXMLDocument.Create; d.Root.Name := 'doc';"
     " d.Root.Add; d.Root[0].Name := 'item'; d.Root[0].Prop['v'] := 'q\"'; m := TMemoryStream.Create; d.SaveToStream(m);"
     " m.Position := 0; e := TvxXMLDocument.Create; e.LoadFromStream(m); ShowMessage(e.Root.Name);"
     " ShowMessage(e.Root[0].Prop['V']); ShowMessage(m.Position = m.Size); d.SaveToFile('$DIR/d.xml');"
     " e.LoadFromFile('$DIR/d.xml'); ShowMessage(e.Root.Count); m.Clear; m.Write('<a>', 3); m.Position := 0;"
     " try e.LoadFromStream(m) " CATCH " d.Free; e.Free; m.Free end.",
     "doc|q\"|True|1|Exception: Invalid file format"},
    {"a freed or forged reference is an ordinary error",
     "var sl: TStringList; begin sl := TStringList.Create; sl.Free; try sl.Add('x') " CATCH
     " try sl.Free " CATCH " sl := TStringList(123456); try ShowMessage(sl.Count) " CATCH
     " sl := nil; sl.Free; try sl.Add('x') " CATCH " end.",
     "EInvalidPointer: Invalid object reference|EInvalidPointer: Invalid object reference|"
     "EInvalidPointer: Invalid object reference|EInvalidPointer: Access to a nil object"},
    {"an object of another class behind a declared type",
     "var sl: TStrings; l: TList; v: Variant; m: TMemoryStream;"
     " begin l := TList.Create; v := l; sl := v; try sl.Add('x') " CATCH
     " sl := TStringList.Create; try sl.LoadFromStream(v) " CATCH " m := TMemoryStream.Create;"
     " try m.CopyFrom(nil, 0) " CATCH " l.Free; sl.Free; m.Free end.",
     "EInvalidCast: Invalid class typecast|EInvalidCast: Invalid class typecast|"
     "EInvalidPointer: Access to a nil object"},
    {"an error the script does not catch ends the run",
     "var l: TList; begin l := TList.Create; l.Delete(0); ShowMessage('not reached') end.",
     "error: EListError: List index out of bounds (0)"},
};

// Further numbers from the table: 'one', CR LF and 'two' make 8 bytes. With 'three' added, the
// list saves every line with its own CR LF, 5 + 5 + 7 = 17. A CopyFrom with count 0 takes all 5
// bytes of 'hello'; from position 1 another 3 bytes, 'ell', follow, which gives 'helloell'.
// Writing #$141 stores its low byte $41, read back as 'A', while #255 stays 255. In the XML case
// FindItem('b') adds the item it does not find, so the count goes from 1 to 2.
TEST_F(ClassesScript, Cases) {
  // The cases run in table order inside a single test, so SetUp happens once and they all share
  // one folder. A case that needs a file to be absent, such as none.txt, relies on no other case
  // making it; a new case should choose file names not used in the table.
  for (const Case& c : kCases) {
    // A copy, because the table is constant and the path is known only while the test runs.
    std::string expected = c.output;
    // The expected text needs the same replacement as the script, since the message of a failed
    // open quotes the full file name.
    for (auto at = expected.find("$DIR"); at != std::string::npos; at = expected.find("$DIR"))
      expected.replace(at, 4, dir);
    // EXPECT and not ASSERT, so one failing case does not hide those after it; the name in the
    // message tells which one failed. An error that a script does not catch is part of the output
    // too, as the last case shows: its text starts with "error: ", and the ShowMessage after the
    // failing statement adds nothing.
    EXPECT_EQ(Run(c.source), expected) << c.name;
  }
}

// The engine's own objects are not the script's to free.
TEST_F(ClassesScript, EngineObjectsCannotBeFreed) {
  // Set before Run, because the script names Me and does not compile unless the object is
  // registered by then. The object handed in is the very script object that runs the test.
  Prepare = [this] { script.AddObject(u"Me", &script); };
  // The reference passes through a Variant into a TObject variable, so Free is called on an
  // ordinary declared type. It must raise an error the script can catch, and the ClassName shown
  // afterwards proves the object is still alive: a freed one would give an invalid reference error
  // instead.
  EXPECT_EQ(Run("var v: Variant; o: TObject; begin v := Me; o := v; try o.Free " CATCH " ShowMessage(o.ClassName) end."),
            "EInvalidPointer: An object of class TvxScript belongs to the engine and cannot be freed|TvxScript");
}

// The callbacks ignore a member name their class's branch does not handle.
TEST(ClassesCallbacks, UnknownNamesDoNothing) {
  // A plain test without the fixture: nothing is compiled or run here, and the script object
  // serves only to construct the library's functions over it.
  TvxScript lib;
  iclassesrtti::TFunctions f(&lib);
  // One string is enough as a witness: a call that changed the list by mistake would show in its
  // count or its text.
  TStringList sl;
  sl.Add(u"a");
  // The same object is presented as each of the three classes, which is valid since a TStringList
  // is also a TStrings and a TObject. The class argument, not the object's real type, is what
  // differs between the turns, so the unknown name is tried for each class on its own.
  for (const TClass* cls : {TObject::StaticClass(), TStrings::StaticClass(), TStringList::StaticClass()}) {
    // No call data is passed, so an unknown name must return without reading any arguments.
    Variant r = f.CallMethod(&sl, cls, u"NOSUCH", nullptr);
    // The type is checked as well as the value: 0 alone would not tell an integer result from
    // another kind of value that converts to 0.
    EXPECT_EQ(r.VarType(), varInteger);
    EXPECT_EQ(r.AsInteger(), 0);
    EXPECT_EQ(f.GetProp(&sl, cls, u"NOSUCH").AsInteger(), 0);
    // Returns nothing to compare, so its lack of effect is seen only in the checks after the loop.
    f.SetProp(&sl, cls, u"NOSUCH", Variant(u"x"));
  }
  // After three turns of a call, a read and a write, nine uses of an unknown name in all, the list
  // must still hold just its one string.
  EXPECT_EQ(sl.Count(), 1);
  EXPECT_EQ(sl.Get(0), u"a");
}

}  // namespace
