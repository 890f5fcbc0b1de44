// Registration under alias lists, the host's extensions and their dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "host_fixture.h"
#include "rtl/vx_sysutils.h"

namespace vx {
namespace {

// Exercises registration at two levels. The first tests call MyFunc_AddToVX and MyConst_AddToVX on
// bare script objects and inspect what was added, with this stub standing in as the method body.
// The HostExtensions tests let Host.Prepare do the registering, then reach the results through
// registry lookups or through vxCallMethod, watching the effects on a recording surface or a
// string list. The last test pins the text of the built-in demonstration script.
Variant Ignore(TObject*, const TClass*, const String&, Variant&) { return Variant(); }

// The signature texts of the methods a script object holds, in registry order.
std::vector<String> Signatures(const TvxScript& s) {
  std::vector<String> v;
  // The registry also holds constants; the cast yields null for them, so they are skipped.
  for (int i = 0; i < s.Count(); ++i)
    if (auto* m = dynamic_cast<TvxMethodHelper*>(s.Items(i))) v.push_back(m->Syntax());
  // Sorting makes the comparison independent of registration order. Duplicates stay in, so a
  // method registered twice would still show up as a mismatch.
  std::sort(v.begin(), v.end(), [](const String& a, const String& b) { return a.view() < b.view(); });
  return v;
}

// One call registers a method for each name in the list, all with the same parameters. Blanks and
// a closing semicolon around each part are dropped before the text is built: " a: integer ; " with
// " Boolean; " and the name G becomes "function G(a: integer):Boolean;". A procedure ignores its
// result type, empty parameters leave out the parentheses, and the keyword keeps its letter case.
TEST(HostRegistration, MethodSignatures) {
  struct Case {
    const char16_t *What, *Res, *Names, *Params;
    std::vector<String> Signatures;  // sorted
  };
  const Case cases[] = {
      {u"procedure", u"integer", u"P1;P2", u"x: string;", {u"procedure P1(x: string);", u"procedure P2(x: string);"}},
      {u"function", u"integer", u"F", u"", {u"function F:integer;"}},
      {u"  function ", u" Boolean; ", u" \tG ; H\t", u" a: integer ; ", {u"function G(a: integer):Boolean;",
                                                                          u"function H(a: integer):Boolean;"}},
      {u"PROCEDURE", u"", u"Q", u"", {u"PROCEDURE Q;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Names).toUtf8());
    // A new object for each row, so the signatures compared come from that row alone.
    TvxScript s;
    EXPECT_TRUE(MyFunc_AddToVX(&s, c.What, c.Res, c.Names, c.Params, Ignore));
    EXPECT_EQ(Signatures(s), c.Signatures);
  }
}

// A method needs a script, a callback, a kind and at least one name; a constant needs a script, a
// name, a type and a value. Text of blanks or separators alone counts as missing.
TEST(HostRegistration, FailuresRegisterNothing) {
  TvxScript s;
  EXPECT_FALSE(MyFunc_AddToVX(nullptr, u"procedure", u"", u"P", u"", Ignore));
  EXPECT_FALSE(MyFunc_AddToVX(&s, u"procedure", u"", u"P", u"", TvxCallMethodEvent()));
  EXPECT_FALSE(MyFunc_AddToVX(&s, u"  ", u"", u"P", u"", Ignore));
  EXPECT_FALSE(MyFunc_AddToVX(&s, u"procedure", u"", u" ", u"", Ignore));
  EXPECT_FALSE(MyFunc_AddToVX(&s, u"procedure", u"", u" ;;\t; ", u"", Ignore));
  EXPECT_FALSE(MyConst_AddToVX(nullptr, u"C", u"integer", u"1"));
  EXPECT_FALSE(MyConst_AddToVX(&s, u" ", u"integer", u"1"));
  EXPECT_FALSE(MyConst_AddToVX(&s, u"C", u" ", u"1"));
  EXPECT_FALSE(MyConst_AddToVX(&s, u"C", u"integer", u""));
  EXPECT_FALSE(MyConst_AddToVX(&s, u";;", u"integer", u"1"));
  // All the refused calls with a script shared this object, so a zero count shows that none left a
  // partial entry behind.
  EXPECT_EQ(s.Count(), 0);
}

TEST(HostRegistration, ConstantsUnderEveryAlias) {
  TvxScript s;
  s.SetParent(vxGlobalUnit());  // where the type names are
  // The semicolon and the tab both separate names, giving A1, a2 and A3, and " 42 " is stored as
  // the integer 42.
  ASSERT_TRUE(MyConst_AddToVX(&s, u" A1 ; a2\tA3 ", u"integer", u" 42 "));
  EXPECT_EQ(s.Count(), 3);
  // A2 and a3 differ in case from the registered a2 and A3, so the lookup has to ignore case.
  for (const char16_t* name : {u"A1", u"A2", u"a3"}) {
    TvxCustomVariable* c = s.Find(name);
    ASSERT_NE(c, nullptr) << String(name).toUtf8();
    EXPECT_TRUE(c->IsReadOnly());
    EXPECT_EQ(c->Typ(), fvtInt);
    EXPECT_EQ(c->GetValue().AsInteger(), 42);
  }
}

// The host's own extensions, on a script object prepared as the run command does.
class HostExtensions : public ::testing::Test {
protected:
  // Must stay declared before Host, which is constructed from it: members are built in declaration
  // order and destroyed in reverse, so the surface outlives the host.
  test::TRecordingSurface Surface;
  TvxHost Host{Surface};
};

TEST_F(HostExtensions, PrepareSetsUpTheScriptObject) {
  Host.Prepare(u"begin\nend.\n");
  TvxScript& s = Host.Script();
  // The final line break ends the second line and does not start a third.
  EXPECT_EQ(s.Lines()->Count(), 2);
  EXPECT_EQ(s.Parent(), vxGlobalUnit());
  EXPECT_EQ(s.SyntaxType(), String(u"PascalScript"));
  EXPECT_EQ(Signatures(s), (std::vector<String>{
                               u"function Files_List_Get(List: TStrings; FullNameMask: string='*.*'; "
                               u"YesFileNamesOnly: boolean=true):integer;",
                               u"function Файлы_Список_Получить(List: TStrings; FullNameMask: string='*.*'; "
                               u"YesFileNamesOnly: boolean=true):integer;",
                               u"procedure Screen_Cursor(sCursor:string='crDefault');",
                               u"procedure Экран_Курсор(sCursor:string='crDefault');",
                           }));
  EXPECT_GE(Surface.Pumps, 1);

  // A second run starts from a cleared object: nothing is registered twice.
  const int count = s.Count();
  Host.Prepare(u"begin end.");
  EXPECT_EQ(s.Count(), count);
  // The new text replaces the two earlier lines instead of being appended to them.
  EXPECT_EQ(s.Lines()->Count(), 1);
}

TEST_F(HostExtensions, ConstantsReadWithADecimalPointInAnyLocale) {
  TFormatSettings comma = FormatSettings();
  comma.DecimalSeparator = u',';
  // Set before Prepare, so the comma is in force both when the constants are registered and when
  // they are read. A conversion that followed the current separator at either point would get 9.8
  // wrong.
  TFormatSettingsScope pinned(comma);
  Host.Prepare(u"");
  struct Case {
    const char16_t* Name;
    double Value;
  };
  for (const Case& c : {Case{u"Ускорение_свободного_падения", 9.8}, Case{u"скорость_СВЕТА", 299792458.0},
                        Case{u"SPEED_OF_LIGHT", 299792458.0}}) {
    TvxCustomVariable* v = Host.Script().FindLocal(c.Name);
    ASSERT_NE(v, nullptr) << String(c.Name).toUtf8();
    EXPECT_TRUE(v->IsReadOnly());
    EXPECT_DOUBLE_EQ(v->GetValue().AsDouble(), c.Value);
  }
}

TEST_F(HostExtensions, CursorAliasesReachTheCursorBranch) {
  Host.Prepare(u"");
  for (const char16_t* alias : {u"Экран_Курсор", u"Screen_Cursor", u"SCREEN_cursor", u"экран_курсор"}) {
    SCOPED_TRACE(String(alias).toUtf8());
    auto* m = dynamic_cast<TvxMethodHelper*>(Host.Script().FindLocal(alias));
    ASSERT_NE(m, nullptr);
    // The surface accumulates calls, so it is emptied for each alias to show that this one alone
    // set the cursor once.
    Surface.Cursors.clear();
    m->Params(0)->SetValue(Variant(u" crHourGlass "));
    // Reading the value is what runs the method, with the parameter set just above; no script is
    // compiled.
    EXPECT_EQ(m->GetValue().VarType(), varByte);
    EXPECT_EQ(Surface.Cursors, std::vector<TvxCursor>{crHourGlass});
  }
}

// The name must match as a whole, ignoring case: neither a part such as SCREEN nor a joined alias
// list is accepted.
TEST_F(HostExtensions, DispatcherByName) {
  Variant params = Variant::ArrayOf({Variant(u"crNo")});
  struct Case {
    const char16_t* Name;
    bool Cursor;
  };
  for (const Case& c : {Case{u"SCREEN_CURSOR", true}, Case{u"ЭКРАН_КУРСОР", true}, Case{u"screen_cursor", true},
                        Case{u"SCREEN", false}, Case{u"CURSOR", false}, Case{u"", false},
                        Case{u"SCREEN_CURSOR;FILES_LIST_GET", false}}) {
    SCOPED_TRACE(String(c.Name).toUtf8());
    Surface.Cursors.clear();
    Variant r = Host.vxCallMethod(nullptr, nullptr, c.Name, params);
    EXPECT_EQ(r.VarType(), varByte);
    EXPECT_EQ(r.AsInteger(), 0);
    // An unknown name returns the same byte 0 as a cursor call, so only the recorded cursor tells
    // the two apart.
    EXPECT_EQ(Surface.Cursors.size(), c.Cursor ? 1u : 0u);
  }
}

TEST_F(HostExtensions, FilesListGetFillsAScriptList) {
  namespace fs = std::filesystem;
  std::random_device rd;
  // The random suffix keeps simultaneous runs out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("vx_hostlist_" + std::to_string(rd()));
  fs::create_directories(dir);
  std::ofstream(dir / "one.pas") << "x";
  std::ofstream(dir / "two.txt") << "x";
  const String folder = String::fromUtf8(dir.string()) + u"/";

  TStringList list;
  // This line must be gone after the first call, which shows that the list is cleared before it is
  // filled.
  list.Add(u"left over");
  const Variant handle(vxObjectToHandle(&list));
  struct Case {
    const char16_t* Name;
    String Mask;
    bool NamesOnly;
    std::vector<String> Lines;
  };
  // A folder with no file part lists everything in it. The last row follows one that left an
  // entry, so a missing folder must empty the list as well as return 0.
  const Case cases[] = {
      {u"FILES_LIST_GET", folder, true, {u"one.pas", u"two.txt"}},
      {u"ФАЙЛЫ_СПИСОК_ПОЛУЧИТЬ", u"  " + folder + u"*.pas  ", false, {folder + u"one.pas"}},
      {u"FILES_LIST_GET", folder + u"missing/", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Name).toUtf8());
    Variant params = Variant::ArrayOf({handle, Variant(c.Mask), Variant(c.NamesOnly)});
    Variant r = Host.vxCallMethod(nullptr, nullptr, c.Name, params);
    EXPECT_EQ(r.VarType(), varInteger);
    EXPECT_EQ(r.AsInteger(), static_cast<int>(c.Lines.size()));
    std::vector<String> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(list.Get(i));
    // Order counts here: one.pas has to come before two.txt.
    EXPECT_EQ(got, c.Lines);
  }
  fs::remove_all(dir);

  // nil gives 0; an object that is not a string list is refused.
  Variant nil = Variant::ArrayOf({Variant(0), Variant(folder), Variant(true)});
  EXPECT_EQ(Host.vxCallMethod(nullptr, nullptr, u"FILES_LIST_GET", nil).AsInteger(), 0);
  TvxScript other;
  Variant wrong = Variant::ArrayOf({Variant(vxObjectToHandle(&other)), Variant(folder), Variant(true)});
  EXPECT_THROW(Host.vxCallMethod(nullptr, nullptr, u"FILES_LIST_GET", wrong), Exception);
}

TEST(HostDemo, FortyThreeLinesKeptExactly) {
  const std::vector<String>& lines = vxDefaultScriptLines();
  // Stops the test if the size is wrong, since the checks below index up to 42.
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[0], String(u"#language PascalScript"));
  EXPECT_EQ(lines[6], String(u"  МаскаФайлов = 'D:\\vx_test\\*.*'; //Эта папка должна существовать на момент "
                             u"выполнения скрипта"));
  EXPECT_EQ(lines[41], String(u"END."));
  EXPECT_TRUE(lines[42].empty());
  const String text = vxDefaultScriptText();
  EXPECT_TRUE(text.endsWith(u"END.\n"));
  TStringList split;
  split.SetText(text);
  EXPECT_EQ(split.Count(), 42);  // the empty last line is the text's final line break
}

}  // namespace
}  // namespace vx
