// Every build error, with the position it is reported at: the last IL element
// the builder located before the check failed (a leaf's position is the one
// just after its token).
#include "tests/frontend/builder_classes.h"

namespace vxtest {
namespace {

// One faulty program with the position and message it must give. Pos is written as line:column,
// and both texts are compared exactly.
struct MessageCase {
  const char* Source;
  const char* Pos;
  const char* Msg;
};

// Positions are counted from 1. In the first row the second "a" stands in column 17, so the error
// is at 1:18. The reported place need not be the culprit: "C := 2" is reported at 1:26, just after
// the 2, because the value is located before the check on the left side fails. A new row needs its
// column counted the same way.
const MessageCase kMessages[] = {
    // Declarations and scopes.
    {"var a: Integer; a: String; begin end.", "1:18", "Identifier redeclared: 'a'"},
    {"procedure P; begin end; procedure P; begin end; begin end.", "1:36", "Identifier redeclared: 'P'"},
    {"procedure P(a, a: Integer); begin end; begin end.", "1:17", "Identifier redeclared: 'a'"},
    {"var x: TFoo; begin end.", "1:12", "Unknown type: 'TFoo'"},
    {"function F: TNope; begin end; begin end.", "1:18", "Unknown type: 'TNope'"},
    {"var i: Integer = 'x'; begin end.", "1:21", "Incompatible types: 'Integer', 'String'"},
    {"procedure P(a: Integer = 'x'); begin end; begin end.", "1:29", "Incompatible types: 'Integer', 'String'"},
    {"begin x := 1 end.", "1:8", "Undeclared identifier: 'x'"},
    {"procedure P; begin x := 1 end; var x: Integer; begin end.", "1:21", "Undeclared identifier: 'x'"},
    // Expressions and designators.
    {"var i: Integer; begin i := 1.5 end.", "1:31", "Incompatible types: 'Integer', 'Extended'"},
    {"var b: Boolean; begin b := True + False end.", "1:34", "Incompatible types"},
    {"var s: String; begin s := 'a' * 'b' end.", "1:32", "Incompatible types"},
    {"var s: String; begin s.Length := 1 end.", "1:30", "Strings doesn't have properties or methods"},
    {"var n: Integer; begin n[1] := 1 end.", "1:25", "Array type required"},
    {"var s: String; procedure P; begin end; begin s := @P.x end.", "1:52", "Variable required"},
    {"procedure P(a: Integer); begin end; begin P end.", "1:44", "Not enough actual parameters"},
    {"procedure P; begin end; begin P(1) end.", "1:32", "Too many actual parameters"},
    {"procedure P(a: Integer); begin end; begin P('x') end.", "1:48", "Incompatible types: 'Integer', 'String'"},
    {"var c: TCounter; begin c.Items.Value := 1 end.", "1:31", "Index required"},
    {"var l: TLabel; begin l[0] := 1 end.", "1:24", "Class TLabel does not have a default property"},
    {"var c: TCounter; begin c.Nope end.", "1:30", "Undeclared identifier: 'Nope'"},
    {"var c: TCounter; begin c.Add(1, 2) end.", "1:29", "Too many actual parameters"},
    {"var c: TCounter; s: String; begin s := c.Value end.", "1:47", "Incompatible types: 'String', 'Integer'"},
    // Statements.
    {"const C = 1; begin C := 2 end.", "1:26", "Left side cannot be assigned to"},
    {"var c: TCounter; begin c.Name := 'x' end.", "1:37", "Left side cannot be assigned to"},
    {"var s: String; begin for s := 1 to 3 do ; end.", "1:27", "For loop variable must be numeric variable"},
    {"procedure P(a: Integer); begin for a := 1 to 2 do ; end; begin end.", "1:37",
     "For loop variable must be numeric variable"},
    {"var i: Integer; begin for i := 1.5 to 2 do ; end.", "1:35", "Incompatible types: 'Integer', 'Extended'"},
    {"var i: Integer; begin with i do ; end.", "1:29", "Class type required"},
    // The position is the element's own line and column.
    {"var i: Integer;\nbegin\n  i := 1;\n  j := 2\nend.", "4:4", "Undeclared identifier: 'j'"},
};

class BuilderMessages : public ScriptTest {};

TEST_F(BuilderMessages, EveryMessageAtItsPosition) {
  for (const MessageCase& c : kMessages) {
    SCOPED_TRACE(c.Source);
    // Clear removes the previous row's declarations, which could otherwise cause a redeclaration
    // error in the next one. The Compile helper is not used, because it clears the script itself
    // and would remove the test classes that several rows need.
    Script.Clear();
    AddTestClasses(Script);
    Script.Lines()->SetText(Src(c.Source));
    EXPECT_FALSE(Script.Compile());
    EXPECT_EQ(Script.ErrorMsg().toUtf8(), c.Msg);
    EXPECT_EQ(Script.ErrorPos().toUtf8(), c.Pos);
    EXPECT_EQ(Script.ErrorUnit(), u"");
  }
}

// Positions far into a text: lines and columns of several digits, zeros among them.
TEST_F(BuilderMessages, PositionsOfManyDigits) {
  struct Case {
    int line, column;
    const char* pos;
  };
  const Case cases[] = {{1235, 107, "1235:107"}, {100, 10, "100:10"}, {3, 99, "3:99"}, {11, 1000, "11:1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    Script.Clear();
    // «j» ends just before the column; the statement stands on the line.
    std::string src = "var i: Integer;\nbegin\n" + std::string(static_cast<std::size_t>(c.line - 3), '\n') +
                      std::string(static_cast<std::size_t>(c.column - 2), ' ') + "j := 2\nend.";
    Script.Lines()->SetText(Src(src));
    EXPECT_FALSE(Script.Compile());
    EXPECT_EQ(Script.ErrorMsg().toUtf8(), "Undeclared identifier: 'j'");
    EXPECT_EQ(Script.ErrorPos().toUtf8(), c.pos);
  }
}

TEST_F(BuilderMessages, SyntaxErrorsAreNotBuilt) {
  // The name x is undeclared as well, but that would be found while building. The message is about
  // the missing expression, at the semicolon in column 12, which shows that the syntax error
  // stopped the work earlier.
  ASSERT_FALSE(Compile("begin x := ; end."));
  EXPECT_EQ(Error(), "1:12: Expression expected");
  EXPECT_EQ(Script.Statement()->Count(), 0);
}

TEST_F(BuilderMessages, UnknownLanguageRaises) {
  // Setting the name stands outside the try block: an unknown language is accepted here, and the
  // exception is expected from Compile, which does not return false as it does for errors in the
  // source.
  Script.SetSyntaxType(u"NoSuchScript");
  Script.Lines()->SetText(Src("begin end."));
  try {
    Script.Compile();
    FAIL() << "an unknown language must raise";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Language 'NoSuchScript' not found");
  }
}

// A failing statement goes with the error; what was built before it stays,
// and nothing left behind refers to an item the failure freed.
TEST_F(BuilderMessages, StatementsBuiltBeforeAnErrorStay) {
  // The initial value of b has the wrong type. The declaration goes with it, so b cannot be found
  // afterwards, and the main block is never reached, which leaves the statement list empty.
  ASSERT_FALSE(Compile("var a: Integer; b: Integer = 'x'; begin a := 1 end."));
  EXPECT_EQ(Script.Statement()->Count(), 0);
  EXPECT_EQ(Script.FindLocal(u"b"), nullptr);
  // The undeclared z sits in the else part, so the whole if statement is discarded, including its
  // finished then part, and a := 4 is not built any more. What remains is a := 1.
  ASSERT_FALSE(Compile("var a: Integer; begin a := 1; if a = 1 then a := 2 else z := 3; a := 4 end."));
  EXPECT_EQ(Script.Statement()->Count(), 1);
  // Running after a failed compile is intended here: the remaining statement must not depend on
  // anything freed with the if. The result 1 excludes both later assignments, which would have
  // left 2 or 4.
  Script.Execute();
  EXPECT_EQ(Text(u"a"), "1");
}

}  // namespace
}  // namespace vxtest
