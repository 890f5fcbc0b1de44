// Building from intermediate programs: the export and import round trip, the
// statement and declaration forms other dialects produce, units, grammars
// without declarations or with type aliases, and nesting limits.
#include <map>

#include "frontend/vx_ipascal.h"
#include "rtl/vx_streams.h"
#include "tests/frontend/builder_classes.h"

namespace vxtest {
namespace {

// Feeds the builder a hand-written intermediate program, so forms that the Pascal translator need
// not produce can be tested too. Load leaves its outcome in Script: a false return goes with
// ErrorMsg and ErrorPos, a true one with a program ready for Execute, whose Print calls fill Out.
// Tests that begin with source text use Compile and Run of the base class, or set Script.Lines()
// themselves.
class BuilderIL : public ScriptTest {
protected:
  // Builds the program from IL text (without the header) and runs it.
  bool Load(std::string_view IL) {
    // Clear has to come first: it removes Print with everything else, so the procedure and the
    // test classes are registered again before the build looks their names up.
    Script.Clear();
    AddPrint();
    AddTestClasses(Script);
    Out.clear();
    // The XML header is put in front here, so callers pass text that starts at the program
    // element; a second header would make the document malformed. The stream is a local and lives
    // just until SetILCode has returned.
    TStringStream stream(String::fromUtf8(std::string("<?xml version=\"1.0\"?>") + std::string(IL)));
    return Script.SetILCode(&stream);
  }
  // A failed load ends this helper through ASSERT_TRUE, but not the test that called it, which
  // goes on to its own checks. Unlike Run, it does not catch a run-time error: the exception
  // leaves the helper and fails the test.
  void LoadAndRun(std::string_view IL) {
    ASSERT_TRUE(Load(IL)) << Error();
    Script.Execute();
  }
};

TEST_F(BuilderIL, ExportAndImportBuildTheSameProgram) {
  const char* source = R"(var total: Integer = 0;
function Square(x: Integer): Integer; begin Result := x * x end;
var i: Integer;
begin
  for i := 1 to 3 do total := total + Square(i);
  Print(total)
end.)";
  // Print has not been registered at this point, and the export still succeeds: translating checks
  // the grammar, while names are resolved when the program is built.
  Script.Lines()->SetText(Src(source));
  TMemoryStream il;
  ASSERT_TRUE(Script.GetILCode(&il));
  ASSERT_EQ(Script.Statement()->Count(), 0);  // exported, not built

  // The exported text carries its own XML header. Skipping to two characters past "?>" drops it,
  // because Load adds one.
  ASSERT_TRUE(Load(std::string(il.Bytes().substr(il.Bytes().find("?>") + 2)))) << Error();
  Script.Execute();
  // The sum of the squares: 1 + 4 + 9 = 14.
  EXPECT_EQ(Joined(Out), "14");
  EXPECT_TRUE(Script.IsExecutableLine(5, String()));
  EXPECT_FALSE(Script.IsExecutableLine(3, String()));

  // Built from source, expressions know their text; from IL they cannot.
  Script.Clear();
  AddPrint();
  std::vector<std::string> seen;
  // Declared as a macroprocedure, Show receives the source text of its argument instead of the
  // value. The handler holds a reference to seen, so the script must run while this test's locals
  // exist.
  Script.AddMethod(u"macroprocedure Show(x: Variant)",
                   TvxCallMethodNewEvent([&](TObject*, const TClass*, const String&, TvxMethodHelper* h) {
                     seen.push_back(h->GetVParam(0).AsString().toUtf8());
                     return Variant();
                   }));
  // The arguments differ in what surrounds them: blanks inside an expression are kept, blanks next
  // to the call's brackets are dropped, and literals keep their notation, so #65 does not become a
  // letter. Of the three bracket pairs around a, the outermost belongs to the call, which leaves
  // ((a)).
  Script.Lines()->SetText(
      Src("var a: Integer;\nbegin Show(a  +  1); Show('q'); Show( a ); Show(12); Show('it''s'); Show(#65); "
          "Show($1F); Show(((a))); Show(-a) end."));
  ASSERT_TRUE(Script.Compile()) << Error();
  Script.Execute();
  EXPECT_EQ(Joined(seen), "a  +  1|'q'|a|12|'it''s'|#65|$1F|((a))|-a");
}

// A macro's argument is its text from its first token to just after its last,
// line breaks included, in a routine as in the main block, as the lines were
// when the program was compiled: a list item holding a line break of its own
// breaks the line there, as the joined text does.
TEST_F(BuilderIL, MacroArgumentsAreTheTextsTheyWereCompiledFrom) {
  std::vector<std::string> seen;
  Script.AddMethod(u"macroprocedure Show(x: Variant)",
                   TvxCallMethodNewEvent([&](TObject*, const TClass*, const String&, TvxMethodHelper* h) {
                     seen.push_back(h->GetVParam(0).AsString().toUtf8());
                     return Variant();
                   }));
  // The lines are added one by one instead of through SetText, because one item must contain a
  // bare line feed. Src would turn it into the same line end that stands between items, and the
  // difference under test would be lost.
  TStringList* lines = Script.Lines();
  for (const char16_t* line : {u"var a: Integer;", u"procedure P;", u"begin", u"  Show(a +", u"    1);",
                               u"  Show(a\n   * 2", u"  ) end;", u"begin P; Show(  'x'  ); P end."})
    lines->Add(line);
  ASSERT_TRUE(Script.Compile()) << Error();
  // Replacing the source between Compile and Execute shows that the argument texts belong to the
  // compiled program: reading the lines at run time would find nothing but "begin end.".
  lines->SetText(u"begin end.");
  Script.Execute();
  // Items are joined with a carriage return and line feed, while the break inside the sixth item
  // stays a lone line feed. P is called before and after Show('x'), so its two texts appear twice
  // around it.
  EXPECT_EQ(Joined(seen), "a +\r\n    1|a\n   * 2|'x'|a +\r\n    1|a\n   * 2");
}

// The var element is never closed and the last tag lacks its bracket. Load must report this by
// returning false with a message, as it does for a build error, and not by letting a reader
// exception escape.
TEST_F(BuilderIL, UnreadableDocumentIsACompileError) {
  EXPECT_FALSE(Load("<program><var pos=\"1:1\"></program"));
  EXPECT_FALSE(Script.ErrorMsg().empty());
}

// Crafted programs whose expressions lack an operand or an operator end in an
// ordinary build error with the operator's position, with positions or without
// (where the operand type check must not read "no position" as "no error").
TEST_F(BuilderIL, MalformedExpressionsAreBuildErrors) {
  struct Case {
    const char* what;
    const char* il;
    const char* error;  // "MESSAGE at POS"
  };
  // Where several elements could be blamed, the expected position settles which one is. The loop
  // test has operators at 2:9 and 2:10 and reports the first. The lone "not" is followed by a
  // closing bracket that nothing opened, and the bracket at 1:12 is reported, not the missing
  // operand.
  const Case cases[] = {
      {"a loop test of two operators",
       R"x(<program><compoundstmt pos="1:1"><whilestmt pos="2:3"><expr pos="2:9"><op text="+" pos="2:9"/>)x"
       R"x(<op text="-" pos="2:10"/></expr></whilestmt></compoundstmt></program>)x",
       "Operand expected at 2:9"},
      {"a constant ending in an unknown element",
       R"x(<program><const pos="1:1"><ident text="c" pos="1:7"/><expr pos="1:9"><number text="1" pos="1:9"/>)x"
       R"x(<op text="+" pos="1:10"/><bogus pos="1:11"/></expr></const><compoundstmt pos="2:1"/></program>)x",
       "Operand expected at 1:10"},
      {"not without its operand",
       R"x(<program><compoundstmt pos="1:1"><callstmt pos="1:3"><dsgn pos="1:3"><node text="Print" pos="1:8"/>)x"
       R"x(<expr pos="1:9"><op text="not" pos="1:9"/><op text=")" pos="1:12"/></expr></dsgn></callstmt>)x"
       R"x(</compoundstmt></program>)x",
       "Unbalanced brackets in expression at 1:12"},
      {"two operands in a row",
       R"x(<program><compoundstmt pos="1:1"><callstmt pos="1:3"><dsgn pos="1:3"><node text="Print" pos="1:8"/>)x"
       R"x(<expr pos="1:9"><number text="1" pos="1:9"/><number text="2" pos="1:11"/></expr></dsgn></callstmt>)x"
       R"x(</compoundstmt></program>)x",
       "Operator expected at 1:11"},
      {"an unclosed bracket",
       R"x(<program><compoundstmt pos="1:1"><callstmt pos="1:3"><dsgn pos="1:3"><node text="Print" pos="1:8"/>)x"
       R"x(<expr pos="1:9"><op text="(" pos="1:9"/><number text="2" pos="1:11"/></expr></dsgn></callstmt>)x"
       R"x(</compoundstmt></program>)x",
       "Unbalanced brackets in expression at 1:9"},
      {"a text minus a number, without positions",
       R"x(<program><compoundstmt><callstmt><dsgn><node text="Print"/><expr><string text="'a'"/><op text="-"/>)x"
       R"x(<number text="1"/></expr></dsgn></callstmt></compoundstmt></program>)x",
       "Incompatible types at "},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(c.il)) << c.what;
    // Message and position are compared as one string, so the last case, which has no pos
    // attributes, also checks that the position comes back empty.
    EXPECT_EQ(Script.ErrorMsg().toUtf8() + " at " + Script.ErrorPos().toUtf8(), c.error) << c.what;
  }
}

TEST_F(BuilderIL, FormsOfOtherDialects) {
  // Points that the expected output rests on: return leaves F with 42 before Result := 0 can run.
  // The three-part loop prints 0 and 1 and leaves i at 2; the repeat with inverse then goes on
  // while i > 0 and ends at 0. The varparam mark stands before x alone, so P changes a to 1 while
  // b, passed by value as y, stays 7.
  LoadAndRun(R"(<program>
  <var><type text="Integer"/><ident text="a"/><init><expr><number text="5"/></expr></init>
       <ident text="b"/><ident text="arr"/><array><dim><expr><number text="3"/></expr></dim></array></var>
  <var><ident text="i"/><ident text="c"/><type text="Variant"/></var>
  <function><name text="F"/><type text="Integer"/>
    <compoundstmt><return><expr><number text="42"/></expr></return>
      <assignstmt><dsgn><node text="Result"/></dsgn><expr><number text="0"/></expr></assignstmt></compoundstmt></function>
  <function><name text="V"/><type text="void"/><compoundstmt/></function>
  <procedure><name text="P"/><parameters><var><varparam/><ident text="x"/><ident text="y"/><type text="Integer"/></var></parameters>
    <compoundstmt><assignstmt><dsgn><node text="x"/></dsgn><expr><number text="1"/></expr></assignstmt>
      <assignstmt><dsgn><node text="y"/></dsgn><expr><number text="2"/></expr></assignstmt></compoundstmt></procedure>
  <compoundstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="a"/></dsgn></expr></dsgn></callstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="b"/></dsgn></expr></dsgn></callstmt>
    <assignstmt><dsgn><node text="arr"/><node text="["/><expr><number text="2"/></expr></dsgn><expr><number text="8"/></expr></assignstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="arr"/><node text="["/><expr><number text="2"/></expr></dsgn></expr></dsgn></callstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="F"/></dsgn></expr></dsgn></callstmt>
    <callstmt><dsgn><node text="V"/></dsgn></callstmt>
    <vbforstmt><ident text="i"/><expr><number text="10"/></expr><expr><number text="1"/></expr>
      <expr><op text="unminus"/><number text="3"/></expr>
      <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="i"/></dsgn></expr></dsgn></callstmt></vbforstmt>
    <cppforstmt>
      <assignstmt><dsgn><node text="i"/></dsgn><expr><number text="0"/></expr></assignstmt>
      <expr><dsgn><node text="i"/></dsgn><op text="&#60;"/><number text="2"/></expr>
      <callstmt><dsgn><node text="i"/></dsgn><op text="+"/></callstmt>
      <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="i"/></dsgn></expr></dsgn></callstmt></cppforstmt>
    <repeatstmt>
      <callstmt><dsgn><node text="i"/></dsgn><op text="-"/></callstmt>
      <expr><dsgn><node text="i"/></dsgn><op text="&#62;"/><number text="0"/></expr><inverse/></repeatstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="i"/></dsgn></expr></dsgn></callstmt>
    <assignstmt><dsgn><node text="a"/></dsgn><modificator text="*"/><expr><number text="3"/></expr></assignstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="a"/></dsgn></expr></dsgn></callstmt>
    <assignstmt><dsgn><node text="a"/></dsgn><expr><number text="7"/></expr></assignstmt>
    <assignstmt><dsgn><node text="b"/></dsgn><expr><number text="7"/></expr></assignstmt>
    <callstmt><dsgn><node text="P"/><expr><dsgn><node text="a"/></dsgn></expr><expr><dsgn><node text="b"/></dsgn></expr></dsgn></callstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="a"/></dsgn></expr></dsgn></callstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="b"/></dsgn></expr></dsgn></callstmt>
    <assignstmt><dsgn><node text="c"/></dsgn><expr><new><dsgn><node text="TCounter"/></dsgn></new></expr></assignstmt>
    <callstmt><dsgn><node text="c"/><node text="Add"/><expr><number text="3"/></expr></dsgn></callstmt>
    <callstmt><dsgn><node text="Print"/><expr><dsgn><node text="c"/><node text="Value"/></dsgn></expr></dsgn></callstmt>
    <delete><dsgn><node text="c"/></dsgn></delete>
  </compoundstmt>
</program>)");
  // a, b (C order: each name its own value), arr[2], F, the counting loop with
  // step -3, the three-part loop, the do-while, a *= 3, P's var parameter, new.
  EXPECT_EQ(Joined(Out), "5|0|8|42|10|7|4|1|0|1|0|15|1|7|3");
  EXPECT_EQ(Script.FindLocal(u"V")->RefItem(), nullptr);  // void: a procedure, no Result
}

// These documents carry no pos attributes, so a case consists of the program and its message,
// without a position.
struct ILError {
  const char* IL;
  const char* Msg;
};

TEST_F(BuilderIL, ErrorsOfOtherDialectForms) {
  // Each program is well-formed XML and fails on meaning or on a missing part. The cppforstmt has
  // a single child, at index 0, and the message names index 1, the next child the builder asks
  // for. The empty dsgn gives the assignment no name to write to.
  const ILError cases[] = {
      {"<program><var><ident text=\"i\"/><type text=\"Integer\"/></var><compoundstmt><delete><dsgn><node text=\"i\"/>"
       "</dsgn></delete></compoundstmt></program>",
       "Class type required"},
      {"<program><var><ident text=\"i\"/><type text=\"Integer\"/></var><compoundstmt><assignstmt><dsgn><node "
       "text=\"i\"/></dsgn><expr><new><dsgn><node text=\"i\"/></dsgn></new></expr></assignstmt></compoundstmt></program>",
       "Class type required"},
      {"<program><const><ident text=\"K\"/><expr><number text=\"1\"/></expr></const><compoundstmt><callstmt><dsgn>"
       "<node text=\"K\"/></dsgn><op text=\"+\"/></callstmt></compoundstmt></program>",
       "Left side cannot be assigned to"},
      {"<program><compoundstmt><cppforstmt><expr><number text=\"1\"/></expr></cppforstmt></compoundstmt></program>",
       "List index out of bounds (1)"},
      {"<program><compoundstmt><assignstmt><dsgn/><expr><number text=\"1\"/></expr></assignstmt></compoundstmt></program>",
       "Variable required"},
  };
  for (const ILError& c : cases) {
    SCOPED_TRACE(c.IL);
    EXPECT_FALSE(Load(c.IL));
    EXPECT_EQ(Script.ErrorMsg().toUtf8(), c.Msg);
  }
}

// Positions come back exactly as the IL writes them, also those not written
// as plain line:column numbers: at a build error and at a run-time error.
TEST_F(BuilderIL, PositionsKeepTheirText) {
  // The two columns differ where the text contains character references, which the XML reader
  // resolves: &#38; becomes an ampersand and &#58; a colon. Other rows have leading zeros, a sign,
  // a letter, or a line number too large for 32 bits, so a position rebuilt from parsed numbers
  // would not match them.
  struct Case {
    const char* pos;     // as written in the IL
    const char* reported;
  } cases[] = {
      {"12:5", "12:5"}, {"70000:40000", "70000:40000"}, {"007:3", "007:3"}, {"-2:4", "-2:4"},
      {"2:x", "2:x"},   {"99999999999:1", "99999999999:1"}, {"4:5&#38;6", "4:5&6"}, {"3&#58;9", "3:9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    const std::string p = c.pos;
    // The call, its designator and the node share the position, so the expected text does not
    // depend on which of them the builder located last.
    EXPECT_FALSE(Load("<program><compoundstmt pos=\"1:1\"><callstmt pos=\"" + p + "\"><dsgn pos=\"" + p +
                      "\"><node text=\"Missing\" pos=\"" + p + "\"/></dsgn></callstmt></compoundstmt></program>"));
    EXPECT_EQ(Script.ErrorMsg().toUtf8(), "Undeclared identifier: 'Missing'");
    EXPECT_EQ(Script.ErrorPos().toUtf8(), c.reported);

    // Here the callstmt alone has the tested position and the inner elements have ordinary ones,
    // because a run-time error is reported at its statement. Dividing 1 by 0 builds without
    // complaint and fails when executed, which is why the load is asserted first.
    ASSERT_TRUE(Load("<program><compoundstmt pos=\"1:1\"><callstmt pos=\"" + p +
                     "\"><dsgn pos=\"1:1\"><node text=\"Print\" pos=\"1:1\"/><expr pos=\"1:7\"><number "
                     "text=\"1\" pos=\"1:7\"/><op text=\"div\" pos=\"1:9\"/><number text=\"0\" "
                     "pos=\"1:13\"/></expr></dsgn></callstmt></compoundstmt></program>"))
        << Error();
    EXPECT_THROW(Script.Execute(), Exception);
    EXPECT_EQ(Script.ErrorPos().toUtf8(), c.reported);
  }
}

// Deeply nested IL is refused with an ordinary error when it is built, before
// anything could recurse through it at run time or when it is destroyed.
TEST_F(BuilderIL, NestingBeyondTheLimitIsRefused) {
  // Open and Close are repeated depth times around one innermost piece. The conditions compare 1
  // with 1, so the inner assignment is reached at whatever depth and x shows that the program
  // really ran.
  struct Shape {
    const char* Name;
    const char* Open;
    const char* Close;
  } shapes[] = {
      {"blocks", "<compoundstmt>", "</compoundstmt>"},
      {"ifs", "<ifstmt><expr><number text=\"1\"/><op text=\"=\"/><number text=\"1\"/></expr><thenstmt>",
       "</thenstmt></ifstmt>"},
      {"brackets", "<expr><op text=\"(\"/>", "<op text=\")\"/></expr>"},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.Name);
    // One depth lies well below the limit and one well above it. The exact level at which refusal
    // starts is not pinned down, so the test does not depend on how many levels a shape adds per
    // repetition.
    for (int depth : {vxMaxBuildDepth / 4, 2 * vxMaxBuildDepth}) {
      std::string il = "<program><var><ident text=\"x\"/><type text=\"Integer\"/></var><compoundstmt>";
      // Brackets nest inside an expression, so they need an assignment to x around them, with a
      // plain 7 as the innermost piece. The statement shapes nest directly in the main block and
      // have a complete assignment inside.
      const bool expression = std::string(s.Name) == "brackets";
      if (expression) il += "<assignstmt><dsgn><node text=\"x\"/></dsgn><expr>";
      for (int i = 0; i < depth; ++i) il += s.Open;
      il += expression ? "<number text=\"7\"/>" : "<assignstmt><dsgn><node text=\"x\"/></dsgn><expr><number text=\"7\"/></expr></assignstmt>";
      for (int i = 0; i < depth; ++i) il += s.Close;
      if (expression) il += "</expr></assignstmt>";
      il += "</compoundstmt></program>";
      if (depth < vxMaxBuildDepth) {
        ASSERT_TRUE(Load(il)) << Error();
        Script.Execute();
        EXPECT_EQ(Text(u"x"), "7");
      } else {
        // The refusal has to come from Load itself, so that no program this deep is left for
        // Execute.
        EXPECT_FALSE(Load(il));
        EXPECT_EQ(Script.ErrorMsg().toUtf8(), "Nesting too deep");
      }
      // Clearing inside the loop destroys what was built while the trace still names the shape, so
      // trouble in tearing down nested objects shows up here and not in a later case.
      Script.Clear();
    }
  }
}

TEST_F(BuilderIL, UnitsAreBuiltOnceAndReportTheirErrors) {
  std::map<std::string, std::string> units = {
      {"a.pas", "uses 'b.pas'; var InA: Integer = 1; procedure FromA; begin Print('a') end; begin end."},
      {"b.pas", "var InB: Integer = 2; begin end."},
      {"bad.pas", "var q: Integer;\nbegin q := nothere end."},
  };
  // Counts the requests for unit text. The main program and a.pas both use b.pas, yet two requests
  // are expected in total, one per unit.
  int asked = 0;
  // The handler refers to locals of this test, so it must not be called after they are gone; it is
  // removed at the end. It is set before Run, whose Compile calls Clear, and has to outlast that.
  Script.OnGetUnit = [&](TvxScript*, const String& name, String& text) {
    ++asked;
    text = Src(units[name.toUtf8()]);
  };
  Run("uses 'a.pas', 'b.pas';\nbegin FromA; Print(InA + InB) end.");
  EXPECT_EQ(Joined(Out), "a|3");
  EXPECT_EQ(asked, 2);

  ASSERT_FALSE(Compile("uses 'bad.pas';\nbegin end."));
  // The position counts within the unit's own text: on its second line, nothere fills columns 12
  // to 18, and the position is the one just after it. ErrorUnit is needed to tell which text is
  // meant.
  EXPECT_EQ(Error(), "2:19: Undeclared identifier: 'nothere'");
  EXPECT_EQ(Script.ErrorUnit(), u"bad.pas");

  // The intermediate program of a unit may come from the host instead.
  Script.OnGetILUnit = [](TvxScript*, const String& name, String& il) {
    // For a.pas the handler leaves il untouched, and that unit is still built from its source. For
    // b.pas the two hosts disagree on InB, 2 in the source and 40 here, so the sum of 41 proves
    // that the intermediate program was preferred.
    if (name == u"b.pas")
      il = u"<?xml version=\"1.0\"?><program><var><ident text=\"InB\"/><type text=\"Integer\"/>"
           u"<init><expr><number text=\"40\"/></expr></init></var></program>";
  };
  Run("uses 'a.pas';\nbegin Print(InA + InB) end.");
  EXPECT_EQ(Joined(Out), "41");
  // Both handlers are dropped while units and asked still exist, because Script is a fixture
  // member and outlives them.
  Script.OnGetUnit = nullptr;
  Script.OnGetILUnit = nullptr;
}

// A dialect of our own: the PascalScript rules with declarations optional and
// a type alias table.
TEST_F(BuilderIL, GrammarSettingsDeclarationsAndAliases) {
  std::u16string grammar(vxPascalGrammar());
  // The grammar is edited as text, so the search results are asserted before use: an insert or
  // replace at npos would throw. Both searched tags are 8 characters long, which gives the offsets
  // below. The second search follows the insertion, since inserting text shifts whatever comes
  // after it.
  const std::size_t parser = grammar.find(u"<parser>");
  ASSERT_NE(parser, std::u16string::npos);
  grammar.insert(parser + 8, u"<declarevars text=\"0\"/>");
  const std::size_t types = grammar.find(u"<types/>");
  ASSERT_NE(types, std::u16string::npos);
  grammar.replace(types, 8, u"<types><int type=\"Integer\"/><text type=\"String\"/></types>");
  vxRegisterLanguage(u"LoosePascal", String(grammar));

  Script.SetSyntaxType(u"LoosePascal");
  // Neither made nor total is declared. P sets made to 5, and the main block must see that same
  // variable to arrive at 5 + 2 = 7; a variable local to P would be lost on return.
  Run(R"(var n: int; s: text;
procedure P; begin made := 5 end;
begin n := 2; s := 'x'; P; total := made + n; Print(total) end.)");
  EXPECT_EQ(Joined(Out), "7");
  ASSERT_NE(Script.FindLocal(u"made"), nullptr);  // in the main program, though first used in P
  EXPECT_EQ(Script.FindLocal(u"made")->Typ(), fvtVariant);
  EXPECT_EQ(Script.FindLocal(u"n")->Typ(), fvtInt);
  EXPECT_EQ(Script.FindLocal(u"s")->Typ(), fvtString);
  Script.SetSyntaxType(u"PascalScript");
}

// Whatever nesting the translator accepts from source, the builder takes too.
TEST_F(BuilderIL, DeepestTranslatableSourceBuildsAndRuns) {
  // The shapes leave x different from 0 at every depth: the innermost block sets it to 2, n calls
  // of F turn 1 into n + 1, and the bracketed sums add 1 to an x that is still 0.
  struct Shape {
    const char* Name;
    const char* Prefix;
    const char* Open;
    const char* Inner;
    const char* Close;
  } shapes[] = {
      {"blocks and ifs", "", "begin if x = 0 then ", "x := 2", " end"},
      {"calls", "x := ", "F(", "1", ")"},
      {"brackets", "x := ", "x + (", "1", ")"},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.Name);
    auto source = [&](int n) {
      std::string r = "var x: Integer; function F(a: Integer): Integer; begin Result := a + 1 end; begin ";
      r += s.Prefix;
      for (int i = 0; i < n; ++i) r += s.Open;
      r += s.Inner;
      for (int i = 0; i < n; ++i) r += s.Close;
      return r + " end.";
    };
    // Bisection keeps the answer between lo and hi. It relies on depth 1 translating and on every
    // depth beyond a refused one being refused too.
    int lo = 1, hi = 4000;  // the deepest nesting that translates
    while (lo < hi) {
      // Rounding up is needed because lo = mid must make progress: with lo = 3 and hi = 4,
      // rounding down would give 3 again and the loop would not end.
      const int mid = (lo + hi + 1) / 2;
      Script.Lines()->SetText(Src(source(mid)));
      TMemoryStream il;
      // GetILCode translates without building, so the search measures the translator's limit
      // alone. The builder sees the source for the first time in Run below.
      if (Script.GetILCode(&il))
        lo = mid;
      else
        hi = mid - 1;
    }
    // A result of 4000 would mean that the search hit its upper end without finding a limit; one
    // of 100 or less would make the nesting too shallow to tell much about the builder.
    ASSERT_GT(lo, 100);
    ASSERT_LT(lo, 4000);
    Run(source(lo));
    EXPECT_NE(Text(u"x"), "0");
  }
}

}  // namespace
}  // namespace vxtest
