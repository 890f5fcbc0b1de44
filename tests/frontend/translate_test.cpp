// Source to intermediate program with the PascalScript grammar: the IL of known
// sources against golden text, syntax errors with their positions, the loop and
// backtracking rules the IL depends on, and the «#language» directive.
#include <gtest/gtest.h>

#include "il_fixture.h"
#include "rtl/vx_exception.h"

using namespace vxtest;

namespace {

// The IL of a whole program, one element per line as the writer indents it.
struct GoldenCase {
  // Labels the case in failure output: the tests pass it to SCOPED_TRACE and compare nothing
  // against it.
  const char* Name;
  // Line breaks in the source matter, since expected positions are written as line:column, both
  // counted from 1. Adding a break or a space in a source shifts the golden positions after it.
  const char* Source;
  // Compared as one string, so the two-space indentation and the newline after </program> are part
  // of the expectation.
  const char* IL;
};

// Two kinds of position appear in these texts. An element that groups others, such as var, expr or
// assignstmt, carries the column where its first token starts, while a leaf such as ident, number
// or op carries the column just after its token. In "var a, b: Integer = 5;" the 5 stands in
// column 21, so its expr has pos 1:21 and the number has 1:22. The pos1 of an expr is the column
// after its last token, here 1:22 too. Columns count source characters: 'it''s' takes seven, from
// 20 to 26, and gets 1:27 although its text holds one quote fewer.
const GoldenCase kGolden[] = {
    {"declaration and assignment, positions line by line",
     "var a, b: Integer = 5;\n"
     "begin a := b + 1; end.",
     R"IL(<program>
  <var pos="1:5">
    <ident text="a" pos="1:6"/>
    <ident text="b" pos="1:9"/>
    <type text="Integer" pos="1:18"/>
    <init pos="1:19">
      <expr pos="1:21" pos1="1:22">
        <number text="5" pos="1:22"/>
      </expr>
    </init>
  </var>
  <compoundstmt pos="2:1">
    <assignstmt pos="2:7">
      <dsgn pos="2:7">
        <node text="a" pos="2:8"/>
      </dsgn>
      <expr pos="2:12" pos1="2:17">
        <dsgn pos="2:12">
          <node text="b" pos="2:13"/>
        </dsgn>
        <op text="+" pos="2:15"/>
        <number text="1" pos="2:17"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
)IL"},
    {"empty program", "begin end.",
     R"IL(<program>
  <compoundstmt pos="1:1"/>
  <types/>
</program>
)IL"},
    // Parentheses stay as operators around the nested expression.
    {"unary minus and brackets", "begin x := -(1 + 2) end.",
     R"IL(<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="x" pos="1:8"/>
      </dsgn>
      <expr pos="1:12" pos1="1:20">
        <op text="unminus" pos="1:13"/>
        <op text="(" pos="1:14"/>
        <expr pos="1:14" pos1="1:19">
          <number text="1" pos="1:15"/>
          <op text="+" pos="1:17"/>
          <number text="2" pos="1:19"/>
        </expr>
        <op text=")" pos="1:20"/>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
)IL"},
    // The range alternative read the bound before failing on the missing "..":
    // its expression stays, so the dimension holds the bound twice.
    {"array bounds", "var a: array[10] of Integer; b: array[0..9, 1] of Integer; begin end.",
     R"IL(<program>
  <var pos="1:5">
    <ident text="a" pos="1:6"/>
    <array pos="1:8">
      <dim pos="1:14">
        <expr pos="1:14" pos1="1:16">
          <number text="10" pos="1:16"/>
        </expr>
        <expr pos="1:14" pos1="1:16">
          <number text="10" pos="1:16"/>
        </expr>
      </dim>
    </array>
    <type text="Integer" pos="1:28"/>
  </var>
  <var pos="1:30">
    <ident text="b" pos="1:31"/>
    <array pos="1:33">
      <dim pos="1:39">
        <expr pos="1:39" pos1="1:40">
          <number text="0" pos="1:40"/>
        </expr>
        <expr pos="1:42" pos1="1:43">
          <number text="9" pos="1:43"/>
        </expr>
      </dim>
      <dim pos="1:45">
        <expr pos="1:45" pos1="1:46">
          <number text="1" pos="1:46"/>
        </expr>
        <expr pos="1:45" pos1="1:46">
          <number text="1" pos="1:46"/>
        </expr>
      </dim>
    </array>
    <type text="Integer" pos="1:58"/>
  </var>
  <compoundstmt pos="1:60"/>
  <types/>
</program>
)IL"},
    // Arguments and indexes follow the node they belong to; "[" opens an index list.
    {"designator with call, member and index", "begin a.b(1, 2)[3]; Sin(x) end.",
     R"IL(<program>
  <compoundstmt pos="1:1">
    <callstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="a" pos="1:8"/>
        <node text="b" pos="1:10"/>
        <expr pos="1:11" pos1="1:12">
          <number text="1" pos="1:12"/>
        </expr>
        <expr pos="1:14" pos1="1:15">
          <number text="2" pos="1:15"/>
        </expr>
        <node text="[" pos="1:17"/>
        <expr pos="1:17" pos1="1:18">
          <number text="3" pos="1:18"/>
        </expr>
      </dsgn>
    </callstmt>
    <callstmt pos="1:21">
      <dsgn pos="1:21">
        <node text="Sin" pos="1:24"/>
        <expr pos="1:25" pos1="1:26">
          <dsgn pos="1:25">
            <node text="x" pos="1:26"/>
          </dsgn>
        </expr>
      </dsgn>
    </callstmt>
  </compoundstmt>
  <types/>
</program>
)IL"},
    // An angle-bracket expression is a call of Get; every element carries the
    // position of the closing bracket.
    {"angle-bracket expression", "begin v := <x.y> end.",
     R"IL(<program>
  <compoundstmt pos="1:1">
    <assignstmt pos="1:7">
      <dsgn pos="1:7">
        <node text="v" pos="1:8"/>
      </dsgn>
      <expr pos="1:12" pos1="1:17">
        <dsgn pos="1:16">
          <node text="Get" pos="1:16"/>
          <expr pos="1:16">
            <string text="'x.y'" pos="1:16"/>
          </expr>
        </dsgn>
      </expr>
    </assignstmt>
  </compoundstmt>
  <types/>
</program>
)IL"},
    // Relational operators made of two characters, strings, not, sets with ranges,
    // and "@" (the address of a routine).
    {"operators, sets and strings", "begin if not (a >= 'it''s') and (c in [lo..hi, 5]) then p := @q end.",
     R"IL(<program>
  <compoundstmt pos="1:1">
    <ifstmt pos="1:7">
      <expr pos="1:10" pos1="1:51">
        <op text="not" pos="1:13"/>
        <op text="(" pos="1:15"/>
        <expr pos="1:15" pos1="1:27">
          <dsgn pos="1:15">
            <node text="a" pos="1:16"/>
          </dsgn>
          <op text="&#62;=" pos="1:19"/>
          <string text="'it's'" pos="1:27"/>
        </expr>
        <op text=")" pos="1:28"/>
        <op text="and" pos="1:32"/>
        <op text="(" pos="1:34"/>
        <expr pos="1:34" pos1="1:50">
          <dsgn pos="1:34">
            <node text="c" pos="1:35"/>
          </dsgn>
          <op text="in" pos="1:38"/>
          <set pos="1:40">
            <expr pos="1:40" pos1="1:42">
              <dsgn pos="1:40">
                <node text="lo" pos="1:42"/>
              </dsgn>
            </expr>
            <range text="." pos="1:43"/>
            <expr pos="1:44" pos1="1:46">
              <dsgn pos="1:44">
                <node text="hi" pos="1:46"/>
              </dsgn>
            </expr>
            <expr pos="1:48" pos1="1:49">
              <number text="5" pos="1:49"/>
            </expr>
          </set>
        </expr>
        <op text=")" pos="1:51"/>
      </expr>
      <thenstmt pos="1:57">
        <assignstmt pos="1:57">
          <dsgn pos="1:57">
            <node text="p" pos="1:58"/>
          </dsgn>
          <expr pos="1:62" pos1="1:64">
            <dsgn pos="1:62">
              <addr text="@" pos="1:63"/>
              <node text="q" pos="1:64"/>
            </dsgn>
          </expr>
        </assignstmt>
      </thenstmt>
    </ifstmt>
  </compoundstmt>
  <types/>
</program>
)IL"},
    // Routine headings with by-reference groups and default values, and every
    // statement form; an empty handler is positioned at the token that follows.
    {"routines and statements",
     "procedure P(var a, b: Integer; const c: String; d: Integer = 1);\n"
     "begin end;\n"
     "function F: Integer; begin end;\n"
     "begin\n"
     "  case x of 1, 2..3: a; else b end;\n"
     "  for i := 9 downto 0 do if i = 3 then break else continue;\n"
     "  repeat exit until x <> y;\n"
     "  while x <= 1 do try with a.b, c do x := 1 except end\n"
     "end.",
     R"IL(<program>
  <procedure pos="1:1">
    <name text="P" pos="1:12"/>
    <parameters pos="1:12">
      <varparams pos="1:13"/>
      <var pos="1:17">
        <ident text="a" pos="1:18"/>
        <ident text="b" pos="1:21"/>
        <type text="Integer" pos="1:30"/>
      </var>
      <var pos="1:38">
        <ident text="c" pos="1:39"/>
        <type text="String" pos="1:47"/>
      </var>
      <var pos="1:49">
        <ident text="d" pos="1:50"/>
        <type text="Integer" pos="1:59"/>
        <init pos="1:60">
          <expr pos="1:62" pos1="1:63">
            <number text="1" pos="1:63"/>
          </expr>
        </init>
      </var>
    </parameters>
    <compoundstmt pos="2:1"/>
  </procedure>
  <function pos="3:1">
    <name text="F" pos="3:11"/>
    <type text="Integer" pos="3:20"/>
    <compoundstmt pos="3:22"/>
  </function>
  <compoundstmt pos="4:1">
    <casestmt pos="5:3">
      <expr pos="5:8" pos1="5:9">
        <dsgn pos="5:8">
          <node text="x" pos="5:9"/>
        </dsgn>
      </expr>
      <caseselector pos="5:13">
        <set pos="5:13">
          <expr pos="5:13" pos1="5:14">
            <number text="1" pos="5:14"/>
          </expr>
          <expr pos="5:16" pos1="5:17">
            <number text="2" pos="5:17"/>
          </expr>
          <range text="." pos="5:18"/>
          <expr pos="5:19" pos1="5:20">
            <number text="3" pos="5:20"/>
          </expr>
        </set>
        <callstmt pos="5:22">
          <dsgn pos="5:22">
            <node text="a" pos="5:23"/>
          </dsgn>
        </callstmt>
      </caseselector>
      <callstmt pos="5:30">
        <dsgn pos="5:30">
          <node text="b" pos="5:31"/>
        </dsgn>
      </callstmt>
    </casestmt>
    <forstmt pos="6:3">
      <ident text="i" pos="6:8"/>
      <expr pos="6:12" pos1="6:13">
        <number text="9" pos="6:13"/>
      </expr>
      <downto text="downto" pos="6:20"/>
      <expr pos="6:21" pos1="6:22">
        <number text="0" pos="6:22"/>
      </expr>
      <ifstmt pos="6:26">
        <expr pos="6:29" pos1="6:34">
          <dsgn pos="6:29">
            <node text="i" pos="6:30"/>
          </dsgn>
          <op text="=" pos="6:32"/>
          <number text="3" pos="6:34"/>
        </expr>
        <thenstmt pos="6:40">
          <break pos="6:40"/>
        </thenstmt>
        <elsestmt pos="6:51">
          <continue pos="6:51"/>
        </elsestmt>
      </ifstmt>
    </forstmt>
    <repeatstmt pos="7:3">
      <exit pos="7:10"/>
      <expr pos="7:21" pos1="7:27">
        <dsgn pos="7:21">
          <node text="x" pos="7:22"/>
        </dsgn>
        <op text="&#60;&#62;" pos="7:25"/>
        <dsgn pos="7:26">
          <node text="y" pos="7:27"/>
        </dsgn>
      </expr>
    </repeatstmt>
    <whilestmt pos="8:3">
      <expr pos="8:9" pos1="8:15">
        <dsgn pos="8:9">
          <node text="x" pos="8:10"/>
        </dsgn>
        <op text="&#60;=" pos="8:13"/>
        <number text="1" pos="8:15"/>
      </expr>
      <trystmt pos="8:19">
        <with pos="8:23">
          <dsgn pos="8:28">
            <node text="a" pos="8:29"/>
            <node text="b" pos="8:31"/>
          </dsgn>
          <dsgn pos="8:33">
            <node text="c" pos="8:34"/>
          </dsgn>
          <assignstmt pos="8:38">
            <dsgn pos="8:38">
              <node text="x" pos="8:39"/>
            </dsgn>
            <expr pos="8:43" pos1="8:44">
              <number text="1" pos="8:44"/>
            </expr>
          </assignstmt>
        </with>
        <exceptstmt pos="8:52"/>
      </trystmt>
    </whilestmt>
  </compoundstmt>
  <types/>
</program>
)IL"},
};

// Each source goes through the fixture's Translate, which hands back a success flag, the first
// error with its position, and the indented IL. The checks run in that order, so a source that no
// longer parses is reported by its message and not by a long text difference.
TEST(Translate, GoldenIL) {
  for (const GoldenCase& c : kGolden) {
    SCOPED_TRACE(c.Name);
    Translation t = Translate(c.Source);
    // A fatal check: it leaves the whole test function, so the cases after a failing one are not
    // run. The streamed position and message tell where the translation stopped.
    ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
    // Success must also leave no error behind. In "array[10]" the range alternative fails on the
    // missing ".." before the single bound is accepted, and that inner failure must not show up
    // here or in Pos.
    EXPECT_EQ(t.Msg, "");
    EXPECT_EQ(t.Pos, "");
    EXPECT_EQ(t.IL, c.IL);
  }
}

// The translator records where each element's positions stand in its
// attribute text; look-ups by name find the same values there as a search of
// the text does.
TEST(Translate, RecordedPositionsMatchTheText) {
  // Works on the parser itself because the comparison needs the element tree, not the written
  // text. The golden sources are reused for their variety of elements; their IL column is not
  // looked at here.
  for (const GoldenCase& c : kGolden) {
    SCOPED_TRACE(c.Name);
    TvxScript script;
    // The parser is given a pointer to the script, so the script is declared first and, by the
    // reverse order of destruction, outlives it.
    TvxILParser p(&script);
    p.SelectLanguage(script.SyntaxType());
    // Fatal, because the walk below needs the tree that a successful translation builds.
    ASSERT_TRUE(p.MakeILScript(Crlf(c.Source)));
    // An explicit stack replaces recursion. Taking from the back visits children last to first,
    // which does no harm since each element is checked on its own. The entries are plain pointers
    // into the parser's tree, so the parser has to stay alive during the walk.
    std::vector<const TvxXMLItem*> work{p.ILScript()->Root()};
    int positions = 0;
    while (!work.empty()) {
      const TvxXMLItem* x = work.back();
      work.pop_back();
      for (const TvxXMLItem* child : x->Children()) work.push_back(child);
      // This item gets the same attribute text through SetText and not from the translator, so it
      // has no positions recorded during translation and serves as the reference for the look-ups
      // on x.
      TvxXMLItem searched;
      searched.SetText(x->Text());
      // The upper and mixed case spellings check that both ways treat case alike. Since "pos" is
      // also the beginning of "pos1", a look-up that matched only a prefix would show up on an
      // expr, which usually has both. "text" is an attribute that holds no position, and elements
      // such as <types/>, with none of these attributes, cover the absent case.
      for (const char16_t* name : {u"pos", u"POS", u"pos1", u"Pos1", u"text"}) {
        // Adds the element's attribute text to the trace, as the case name alone would not tell
        // which of its many elements differs.
        SCOPED_TRACE(u8(x->Text()));
        EXPECT_EQ(x->GetProp(name), searched.GetProp(name));
        // Presence is compared separately, so that equal values are not taken as proof that both
        // ways agree on whether the attribute is there.
        EXPECT_EQ(x->PropExists(name), searched.PropExists(name));
      }
      // Counted on the reference item, so the count does not depend on the recorded positions
      // under test.
      positions += searched.PropExists(u"pos") ? 1 : 0;
    }
    // Keeps the test from passing on nothing: if no element had a position, the comparisons above
    // could all agree on absence. Even "begin end." yields one, the 1:1 of its compoundstmt.
    EXPECT_GT(positions, 0);
  }
}

}  // namespace

namespace {

// Sources that translate or fail; a failure names the first error and where its
// element's first token stands.
struct OutcomeCase {
  // Most of these are single lines, so that the expected column can be counted straight off the
  // text.
  const char* Source;
  const char* Msg;  // "" when the translation succeeds
  // Written as line:column, and "" when the translation succeeds.
  const char* Pos;
};

// An error stands at the start of the token found where something else was wanted: in "begin x :=
// ; end." the semicolon is in column 12, hence 1:12. When the source runs out, the position is one
// past its last character: "begin end" has nine characters and gives 1:10. The two dotted cases
// differ on purpose. "a.;" takes the dot as member access and misses a name at 1:14, while in
// "a..b" the expression ends before the dots, so a ';' is missed at 1:13.
const OutcomeCase kOutcomes[] = {
    {"begin x := ; end.", "Expression expected", "1:12"},
    {"var a: Integer begin end.", "';' expected", "1:16"},
    {"begin x := ; y := ; end.", "Expression expected", "1:12"},  // the first error wins
    {"begin\n  x := 1\n  y := 2\nend.", "';' expected", "3:3"},
    {"begin end", "'.' expected", "1:10"},
    {"program p begin end.", "';' expected", "1:11"},
    {"begin for i := 1 upto 2 do end.", "'TO' or 'DOWNTO' expected", "1:18"},
    {"begin try a; b end end.", "'FINALLY' or 'EXCEPT' expected", "1:16"},
    {"begin while a b end.", "'DO' expected", "1:15"},
    {"begin x := (1 + 2; end.", "')' expected", "1:18"},
    {"begin x := a.; end.", "Identifier expected", "1:14"},
    {"begin x := <abc", "'>' expected", "1:16"},
    {"begin Begin := 1 end.", "';' expected", "1:13"},  // a keyword is no identifier, whatever its case
    {"BEGIN x := 1; End.", "", ""},
    {"begin if x then y := 1 else end.", "", ""},  // the else branch is an empty statement
    {"begin a; b; end.", "", ""},
    {"begin case x of 1: a; 2: b; end end.", "", ""},  // the failed third selector is forgiven
    {"begin case x of 1: a; 2: b; else c end end.", "", ""},
    {"begin case x of 1: a; 2: b end end.", "", ""},
    {"const a = 1; b = 2; begin end.", "", ""},  // the failed third constant is forgiven
    {"var a: Integer; b, c: String; begin end.", "", ""},
    {"begin if c in [lo..hi] then x := 1 end.", "", ""},
    {"begin x := a..b end.", "';' expected", "1:13"},
    {"begin end. anything after the final dot", "", ""},
    {"procedure P(var a: Integer; const b: String); begin end;\n"
     "function F(x: Integer): Integer; var y: Integer; begin Result := x end;\n"
     "begin repeat P(1, 'a') until F(2) > 1; with a, b do exit; try break finally continue end end.",
     "", ""},
};

// All checks here are non-fatal, so one run reports every case that differs.
TEST(Translate, ErrorsAndPositions) {
  for (const OutcomeCase& c : kOutcomes) {
    SCOPED_TRACE(c.Source);
    Translation t = Translate(c.Source);
    // An empty expected message is what marks a case as one that translates. A new failing case
    // therefore needs its message filled in, or it is expected to succeed.
    EXPECT_EQ(t.Ok, *c.Msg == 0);
    // Checked for the successful cases as well: a forgiven attempt, such as the third selector of
    // a case statement, must leave no message.
    EXPECT_EQ(t.Msg, c.Msg);
    EXPECT_EQ(t.Pos, c.Pos);
    // IL is present exactly when the translation succeeded, so a failure must not hand back a
    // partial program.
    EXPECT_EQ(t.IL.empty(), !t.Ok);
  }
}

}  // namespace

namespace {

// The IL export writes the document as one line, without indentation.
TEST(Translate, GetILCodeWritesOneLine) {
  // Goes through the script's own export and not the fixture's Translate, and uses one script for
  // a good and then a bad source to see that the second result replaces the first.
  TvxScript script;
  script.Lines()->SetText(u"begin\r\n  x := 1\r\nend.");
  TMemoryStream out;
  EXPECT_TRUE(script.GetILCode(&out));
  // Unlike the golden texts above, the export begins with the XML declaration and has no newline
  // at the end. The adjacent literals join into one string, so no separator may slip in between
  // them.
  EXPECT_EQ(std::string(out.Bytes()),
            "<?xml version=\"1.0\"?><program><compoundstmt pos=\"1:1\"><assignstmt pos=\"2:3\"><dsgn pos=\"2:3\">"
            "<node text=\"x\" pos=\"2:4\"/></dsgn><expr pos=\"2:8\" pos1=\"2:9\"><number text=\"1\" pos=\"2:9\"/>"
            "</expr></assignstmt></compoundstmt><types/></program>");
  EXPECT_EQ(u8(script.FErrorMsg), "");
  EXPECT_EQ(u8(script.FErrorPos), "");

  script.Lines()->SetText(u"begin\r\n  x := \r\nend.");
  // A new stream is needed because the first already holds the good program, which would hide
  // whether the failed call wrote anything.
  TMemoryStream none;
  // Failure is reported by the return value and the script's two error fields; an exception
  // leaving the call would fail the test.
  EXPECT_FALSE(script.GetILCode(&none));
  // Nothing at all is written on failure, not even the XML declaration.
  EXPECT_EQ(none.Size(), 0);
  EXPECT_EQ(u8(script.FErrorMsg), "Expression expected");
  EXPECT_EQ(u8(script.FErrorPos), "3:1");
}

}  // namespace
