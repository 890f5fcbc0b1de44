// The carried PascalScript grammar against its outline, element by element, and
// the language registry that hands it out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vx_itools.h"
#include "frontend/vx_ilgrammar.h"
#include "frontend/vx_ipascal.h"
#include "frontend/vx_xml.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"

using namespace vx;

namespace {

// Loads the registered PascalScript grammar as XML and compares its element tree with expected
// text, then tests the language registry and the grammar elements built from attributes. The
// fixture fetches the grammar by name and parses it. Describe turns one element into one line and
// Outline walks a subtree, so whole rules can be compared with a literal outline. The settings,
// types and empty sections come first under the root, and the rule comparison relies on that
// order. The registry outlives a single test, so a test that replaces the PascalScript entry has
// to put the grammar back.
std::string u8(const String& s) { return s.toUtf8(); }

// The rules as an outline: one element per line, indented two blanks per level
// below its rule, attributes in their order with their values unescaped.
const char kRuleOutline[] = R"OUTLINE(
program
  optional
    keyword text="PROGRAM"
    ident err="err1"
    char text=";" err="err5"
  optional
    usesclause
  block
  char text="." err="err6"
usesclause node="uses"
  keyword text="USES"
  loop text=","
    string add="file" err="err1"
  char text=";" err="err5"
block
  optionalloop
    declsection
  compoundstmt err="err10"
declsection
  switch
    constsection
    varsection
    proceduredeclsection
constsection
  keyword text="CONST"
  loop
    constantdecl
constantdecl node="const"
  ident add="ident" err="err1" term="1"
  char text="=" err="err9"
  expression err="err2"
  char text=";" err="err5"
varsection
  keyword text="VAR"
  loop
    varlist
    char text=";" err="err5"
varlist node="var"
  loop text=","
    ident add="ident" err="err1" term="1"
  char text=":" err="err4"
  typeident err="err1"
  optional
    initvalue
typeident
  optional
    array
  ident add="type"
array node="array"
  keyword text="ARRAY"
  optional
    char text="["
    loop text=","
      arraydim err="err2"
    char text="]" err="err8"
  keyword text="OF" err="err12"
arraydim node="dim"
  switch
    sequence
      expression
      char text="."
      char text="." skip="0"
      expression
    expression
initvalue node="init"
  char text="="
  expression err="err2"
expression node="expr"
  simpleexpression
  optionalloop
    relop
    simpleexpression
simpleexpression
  optional
    char text="-" add="op" addtext="unminus"
  term
  optionalloop
    addop
    term
term
  factor
  optionalloop
    mulop
    factor
factor
  switch
    designator
    number add="number"
    string add="string"
    sequence
      char text="(" add="op"
      expression err="err2"
      char text=")" add="op" err="err7"
    sequence
      keyword text="NOT" add="op" addtext="not"
      factor err="err2"
    sequence
      char text="["
      setconstructor err="err2"
      char text="]" err="err8"
    sequence
      char text="<"
      frstring
      char text=">" err="err20"
setconstructor node="set"
  loop text=","
    setnode
setnode
  expression
  optional
    char text="." add="range"
    char text="." err="err6"
    expression
relop
  switch
    sequence
      char text=">"
      char text="=" skip="0" add="op" addtext=">="
    sequence
      char text="<"
      char text=">" skip="0" add="op" addtext="<>"
    sequence
      char text="<"
      char text="=" skip="0" add="op" addtext="<="
    char text=">" add="op" addtext=">"
    char text="<" add="op" addtext="<"
    char text="=" add="op" addtext="="
    keyword text="IN" add="op" addtext="in"
    keyword text="IS" add="op" addtext="is"
addop
  switch
    char text="+" add="op"
    char text="-" add="op"
    keyword text="OR" add="op" addtext="or"
    keyword text="XOR" add="op" addtext="xor"
mulop
  switch
    char text="*" add="op"
    char text="/" add="op"
    keyword text="DIV" add="op" addtext="div"
    keyword text="MOD" add="op" addtext="mod"
    keyword text="AND" add="op" addtext="and"
    keyword text="SHL" add="op" addtext="shl"
    keyword text="SHR" add="op" addtext="shr"
designator node="dsgn"
  optional
    char text="@" add="addr"
  ident add="node"
  optionalloop
    switch
      sequence
        char text="."
        keyword add="node" err="err1"
      sequence
        char text="[" add="node"
        exprlist err="err2"
        char text="]" err="err8"
      sequence
        char text="("
        exprlist err="err2"
        char text=")" err="err7"
exprlist
  optionalloop text=","
    expression
statement
  optionalswitch
    simplestatement
    structstmt
stmtlist
  loop text=";"
    statement
simplestatement
  switch
    assignstmt
    callstmt
    switch
      keyword text="BREAK" node="break"
      keyword text="CONTINUE" node="continue"
      keyword text="EXIT" node="exit"
assignstmt node="assignstmt"
  designator
  char text=":"
  char text="=" skip="0" err="err9"
  expression err="err2"
callstmt node="callstmt"
  designator
structstmt
  switch
    compoundstmt
    conditionalstmt
    loopstmt
    trystmt
    withstmt
compoundstmt node="compoundstmt"
  keyword text="BEGIN"
  stmtlist
  keyword text="END" err="err5"
conditionalstmt
  switch
    ifstmt
    casestmt
ifstmt node="ifstmt"
  keyword text="IF"
  expression err="err2"
  keyword text="THEN" err="err13"
  statement node="thenstmt"
  optional
    keyword text="ELSE"
    statement node="elsestmt"
casestmt node="casestmt"
  keyword text="CASE"
  expression err="err2"
  keyword text="OF" err="err12"
  loop text=";" skip="1"
    caseselector
  optional
    keyword text="ELSE"
    statement
  optional
    char text=";"
  keyword text="END" err="err11"
caseselector node="caseselector"
  setconstructor err="err2"
  char text=":" err="err4"
  statement
loopstmt
  switch
    repeatstmt
    whilestmt
    forstmt
repeatstmt node="repeatstmt"
  keyword text="REPEAT"
  stmtlist
  keyword text="UNTIL" err="err14"
  expression err="err2"
whilestmt node="whilestmt"
  keyword text="WHILE"
  expression err="err2"
  keyword text="DO" err="err16"
  statement
forstmt node="forstmt"
  keyword text="FOR"
  ident add="ident" err="err1"
  char text=":" err="err4"
  char text="=" skip="0" err="err9"
  expression err="err2"
  switch err="err15"
    keyword text="TO"
    keyword text="DOWNTO" add="downto"
  expression err="err2"
  keyword text="DO" err="err16"
  statement
trystmt node="trystmt"
  keyword text="TRY"
  stmtlist
  switch err="err17"
    sequence
      keyword text="FINALLY"
      stmtlist node="finallystmt"
    sequence
      keyword text="EXCEPT"
      stmtlist node="exceptstmt"
  keyword text="END" err="err11"
withstmt node="with"
  keyword text="WITH"
  loop text=","
    designator err="err2"
  keyword text="DO" err="err16"
  statement
proceduredeclsection
  switch
    proceduredecl
    functiondecl
proceduredecl node="procedure"
  procedureheading
  char text=";" err="err5"
  block
  char text=";" err="err5"
procedureheading
  keyword text="PROCEDURE"
  ident add="name" err="err1"
  optional
    formalparameters
functiondecl node="function"
  functionheading
  char text=";" err="err5"
  block
  char text=";" err="err5"
functionheading
  keyword text="FUNCTION"
  ident add="name" err="err1"
  optional
    formalparameters
  char text=":" err="err4"
  ident add="type" err="err1"
formalparameters node="parameters"
  char text="("
  optionalloop text=";"
    formalparam
  char text=")" err="err7"
formalparam
  optionalswitch
    keyword text="VAR" node="varparams"
    keyword text="CONST"
  varlist
)OUTLINE";

// Must stand in the order of the children of the keywords element, since the two are compared
// index by index. The words are lower case here while the rules write theirs in upper case. Some,
// such as "goto" and "label", are reserved although no rule in the outline uses them.
const char* const kKeywords[] = {
    "and", "array", "begin", "break", "case", "const", "continue", "div", "do", "downto",
    "else", "end", "except", "exit", "finally", "for", "function", "goto", "if", "in",
    "is", "label", "mod", "not", "of", "or", "procedure", "program", "repeat", "shl",
    "shr", "then", "to", "try", "until", "uses", "var", "while", "with", "xor"};

// Pairs of the identifier that a rule's err attribute names and the message it stands for, in
// document order. Messages are given decoded, as Describe returns them. err3, err18 and err19 are
// defined but not referenced by the outline.
const char* const kErrors[][2] = {
    {"err1", "Identifier expected"},
    {"err2", "Expression expected"},
    {"err3", "Statement expected"},
    {"err4", "':' expected"},
    {"err5", "';' expected"},
    {"err6", "'.' expected"},
    {"err7", "')' expected"},
    {"err8", "']' expected"},
    {"err9", "'=' expected"},
    {"err10", "'BEGIN' expected"},
    {"err11", "'END' expected"},
    {"err12", "'OF' expected"},
    {"err13", "'THEN' expected"},
    {"err14", "'UNTIL' expected"},
    {"err15", "'TO' or 'DOWNTO' expected"},
    {"err16", "'DO' expected"},
    {"err17", "'FINALLY' or 'EXCEPT' expected"},
    {"err18", "'[' expected"},
    {"err19", "'..' expected"},
    {"err20", "'>' expected"},
};

// "name" or "name a="v" b="w"": the attributes in the order of the raw text.
std::string Describe(const TvxXMLItem* item) {
  std::string r = u8(item->Name());
  // This is the raw attribute text with its character references still encoded, so a quote found
  // below is a real delimiter and not part of a value.
  std::u16string_view t = item->Text().view();
  while (!t.empty()) {
    while (!t.empty() && t.front() == u' ') t.remove_prefix(1);
    // Searching for the equals sign together with the quote lets a value contain "=" itself. For
    // text="=" err="err9" the match is at 4 and the closing quote at 7, so the value is the one
    // character at 6, and dropping 8 characters leaves the err attribute for the next round.
    auto eq = t.find(u"=\"");
    // Also the way out when only trailing blanks were left, because they have just been trimmed to
    // an empty view.
    if (eq == t.npos) break;
    auto end = t.find(u'"', eq + 2);
    if (end == t.npos) break;
    // References are decoded only after the value has been cut out; decoding first could bring in
    // a quote that ends the value too early.
    r += " " + u8(String(t.substr(0, eq))) + "=\"" + u8(XMLToStr(t.substr(eq + 2, end - eq - 2))) + "\"";
    t.remove_prefix(end + 1);
  }
  return r;
}

// Appends the element and then its children, depth first, two blanks deeper per level. A rule
// starts at level 0, so the result has the same layout as kRuleOutline.
void Outline(const TvxXMLItem* item, int level, std::string& out) {
  out += std::string(2 * level, ' ') + Describe(item) + "\n";
  for (const TvxXMLItem* child : item->Children()) Outline(child, level + 1, out);
}

// Googletest builds a new fixture object for each test, so each one parses its own document.
class PascalGrammar : public ::testing::Test {
protected:
  void SetUp() override {
    // The text comes from the registry and not from the constant, so these tests see whatever is
    // registered under the name at that moment.
    TStringStream s(vxGetLanguage(u"PascalScript"));
    Doc.LoadFromStream(&s);
    Root = Doc.Root();
  }
  TvxXMLDocument Doc;
  // Points into Doc and is set by SetUp after loading; it must not be used once Doc is gone or
  // reloaded.
  TvxXMLItem* Root = nullptr;
};

TEST_F(PascalGrammar, TopElementsAndParserSection) {
  EXPECT_EQ(Describe(Root), "language text=\"PascalScript\"");
  // Stops the test if the sections are absent, because the lines below index children 0 to 2
  // directly.
  ASSERT_GE(Root->Count(), 3);
  EXPECT_EQ(Describe(Root->Items(0)), "parser");
  EXPECT_EQ(Describe(Root->Items(1)), "types");
  EXPECT_EQ(Root->Items(1)->Count(), 0);
  EXPECT_EQ(Describe(Root->Items(2)), "empty");
  EXPECT_EQ(Root->Items(2)->Count(), 0);

  const TvxXMLItem* parser = Root->Items(0);
  // Order matters: positions 0 to 4 are plain settings, 5 is the keyword list and 6 the error
  // list, and the code below uses these indexes. Both halves of a block comment share one value
  // separated by a comma.
  const std::vector<std::string> settings = {
      "commentline1 text=\"//\"", "commentblock1 text=\"{,}\"", "commentblock2 text=\"(*,*)\"",
      "stringquotes text=\"'\"",  "hexsequence text=\"$\"",     "keywords",
      "errors"};
  ASSERT_EQ(parser->Count(), static_cast<int>(settings.size()));
  for (int i = 0; i < parser->Count(); ++i) {
    EXPECT_EQ(Describe(parser->Items(i)), settings[i]);
    // Only the first five settings must be leaves; the keyword and error lists hold their entries
    // as children.
    if (i < 5) {
      EXPECT_EQ(parser->Items(i)->Count(), 0);
    }
  }

  const TvxXMLItem* keywords = parser->Items(5);
  // The count is fixed here and in the loop, so adding a keyword means changing the table and both
  // numbers. A mismatch ends the test before any index can run past the table.
  ASSERT_EQ(keywords->Count(), 40);
  for (int i = 0; i < 40; ++i) {
    // Comparing with the bare word also proves that the entry has no attributes, since Describe
    // would append them.
    EXPECT_EQ(Describe(keywords->Items(i)), kKeywords[i]);
    EXPECT_EQ(keywords->Items(i)->Count(), 0);
  }

  const TvxXMLItem* errors = parser->Items(6);
  ASSERT_EQ(errors->Count(), 20);
  // The expected line is put together in the format of Describe, for example err1 text="Identifier
  // expected".
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(Describe(errors->Items(i)), std::string(kErrors[i][0]) + " text=\"" + kErrors[i][1] + "\"");
  // The ">" is stored as a character reference, as the XML writer would write it.
  EXPECT_EQ(u8(errors->Items(19)->Text()), "text=\"'&#62;' expected\"");
}

TEST_F(PascalGrammar, RulesFollowTheOutlineElementByElement) {
  // Starts with a line feed because the raw literal has one straight after its opening
  // parenthesis. Both sides therefore begin with an empty line.
  std::string rules = "\n";
  // Children 0 to 2 are the parser, types and empty sections; from 3 on they are rules.
  for (int i = 3; i < Root->Count(); ++i) Outline(Root->Items(i), 0, rules);
  // Compare line by line so a difference names its place.
  std::vector<std::string> want, got;
  // Takes only pieces that end in a line feed, and both texts end in one, so no last line is lost.
  // "\nprogram\n" gives an empty string and "program", which makes the first rule line number 1 in
  // a failure message.
  auto split = [](const std::string& s, std::vector<std::string>& v) {
    size_t p = 0;
    for (size_t q; (q = s.find('\n', p)) != std::string::npos; p = q + 1) v.push_back(s.substr(p, q - p));
  };
  split(kRuleOutline, want);
  split(rules, got);
  // Runs to the longer list so that surplus or absent lines at the end are reported too. The
  // assertion stops at the first difference, since one inserted line would shift all that follow.
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i)
    ASSERT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<extra>") << "outline line " << i;
}

// The translator reads a grammar as bytes: the carried one straight from its
// constant text, a registered one converted from the text given; either way
// with the serial of the registration they belong to.
TEST(LanguageRegistry, TextAsBytesWithItsSerial) {
  const TvxLanguageText carried = vxGetLanguageText(u"pascalscript");
  EXPECT_EQ(carried.Bytes().data(), vxPascalGrammarBytes().data());  // not copied
  // The two spellings differ in case, so equal serials show that both reach the same registration.
  EXPECT_EQ(carried.Serial, vxLanguageSerial(u"PascalScript"));
  EXPECT_EQ(String::fromUtf8(carried.Bytes()), vxPascalGrammar());
  EXPECT_EQ(String::fromUtf8(carried.Bytes()), vxGetLanguage(u"PascalScript"));

  // Letters beyond ASCII make the conversion visible: the bytes have to be the UTF-8 form of the
  // UTF-16 text given.
  vxRegisterLanguage(u"Bytes Dialect", u"<a t=\"ключ\"/>");
  const TvxLanguageText own = vxGetLanguageText(u"BYTES DIALECT");
  EXPECT_EQ(std::string(own.Bytes()), "<a t=\"ключ\"/>");
  EXPECT_EQ(own.Serial, vxLanguageSerial(u"Bytes Dialect"));
  vxRegisterLanguage(u"bytes dialect", u"<b/>");
  const TvxLanguageText again = vxGetLanguageText(u"Bytes Dialect");
  EXPECT_EQ(std::string(again.Bytes()), "<b/>");
  // Replacing the text under the same name has to change the serial, so that whoever kept the
  // earlier one can tell that its text is no longer current.
  EXPECT_NE(again.Serial, own.Serial);
  EXPECT_THROW(vxGetLanguageText(u"No Such Dialect"), Exception);
}

TEST(LanguageRegistry, NamesIgnoreCaseAndReRegistrationReplaces) {
  // Kept for the end of the test, where it is registered again.
  const String grammar = vxGetLanguage(u"PascalScript");
  EXPECT_EQ(vxGetLanguage(u"pascalscript"), grammar);
  EXPECT_EQ(vxGetLanguage(vxPascalScriptName), vxPascalGrammar());

  // Two spellings of one name must share one entry, with the later text winning.
  vxRegisterLanguage(u"Test Dialect", u"<first/>");
  vxRegisterLanguage(u"TEST DIALECT", u"<second/>");
  EXPECT_EQ(u8(vxGetLanguage(u"test dialect")), "<second/>");

  vxRegisterLanguage(u"PascalScript", u"<replaced/>");
  EXPECT_EQ(u8(vxGetLanguage(u"PascalScript")), "<replaced/>");
  // Puts the grammar text back, in another spelling of the name. Without it, a PascalGrammar test
  // run later in this process would load the replacement document.
  vxRegisterLanguage(u"pascalSCRIPT", grammar);
  EXPECT_EQ(vxGetLanguage(u"PascalScript"), grammar);
}

TEST(LanguageRegistry, UnknownNameRaises) {
  // Besides a plainly unknown name, this tries the empty one and one that merely begins with a
  // registered name, so a prefix match would be caught.
  for (const char16_t* name : {u"BasicScript", u"", u"PascalScript2"}) {
    try {
      vxGetLanguage(name);
      ADD_FAILURE() << "no error for " << u8(name);
    } catch (const Exception& e) {
      // The message repeats the name as it was asked for; for the empty name it reads "Language ''
      // not found".
      EXPECT_EQ(u8(e.Message()), "Language '" + u8(name) + "' not found");
    }
  }
}

// A grammar element's attributes are read as GetProp reads them: names in any
// ASCII case, the first of a name counting, references decoded, a value
// without its closing quote empty, and a name beyond ASCII matched in upper
// case ("ſ" is an "S" there).
TEST(GrammarElements, AttributesReadAsGetPropReadsThem) {
  struct Case {
    const char* Attrs;
    const char* Text;
    const char* Node;
    bool SkipSpaces;
    bool Term;
    const char* Err;  // the message the err attribute names
  };
  // Rows without a skip or term attribute pin the defaults: blanks are skipped and Term is false.
  // Text and node come out in lower case, so TEXT="A" gives "a", and the Text="B" after it is
  // ignored. The xtext row guards against finding a name inside a longer one, and the unclosed row
  // shows that the err before it is still read.
  const Case cases[] = {
      {R"(text=";" node="Expr" skip="0")", ";", "expr", false, false, ""},
      {R"(TEXT="A" Text="B" term="1" err="e1")", "a", "", true, true, "first"},
      {R"(node="x" text="&#60;&quot;")", "<\"", "x", true, false, ""},
      {R"(xtext="no" text="yes")", "yes", "", true, false, ""},
      {R"(err="e2" text="open)", "", "", true, false, "second"},
      {"\u017Fkip=\"0\" text=\"k\"", "k", "", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Attrs);
    // The smallest grammar that serves: two error messages under parser, then one rule with a
    // single char element, whose attributes each case supplies.
    TvxXMLDocument doc;
    TStringStream in(u"<?xml version=\"1.0\"?><g><parser><errors><e1 text=\"first\"/><e2 text=\"second\"/></errors></parser>"
                     u"<r><char/></r></g>");
    doc.LoadFromStream(&in);
    // Set directly: the reader would refuse the unclosed value.
    doc.Root()->Items(1)->Items(0)->SetText(String::fromUtf8(c.Attrs));
    // Built only after SetText, so that the grammar sees the attributes of the case.
    TvxGrammar g(doc.Root());
    const TvxGrammarElement* r = g.FindRule(u"r");
    // Ends the test before a null rule or an empty child list could be dereferenced below.
    ASSERT_TRUE(r && r->Children.size() == 1);
    const TvxGrammarElement& e = *r->Children[0];
    EXPECT_EQ(e.Text.toUtf8(), c.Text);
    EXPECT_EQ(e.Node.toUtf8(), c.Node);
    EXPECT_EQ(e.SkipSpaces, c.SkipSpaces);
    EXPECT_EQ(e.Term, c.Term);
    // The element carries the message itself, looked up through the errors section: err="e1" gives
    // "first", and without an err attribute it is empty.
    EXPECT_EQ(e.ErrMsg.toUtf8(), c.Err);
  }
}

}  // namespace
