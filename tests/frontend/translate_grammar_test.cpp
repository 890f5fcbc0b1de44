// The translator with grammars of its own: dialect settings and line ends,
// references to undefined rules, error names the grammar lacks, settings that
// survive a second selection, the «#language» directive, and a grammar
// registered anew.
#include <gtest/gtest.h>

#include "engine/vx_itools.h"
#include "frontend/vx_languages.h"
#include "il_fixture.h"
#include "rtl/vx_exception.h"

using namespace vxtest;

namespace {

// A line-oriented dialect: each line holds a name or a number; "end" ends the text.
const char16_t kLines[] = uR"(<?xml version="1.0"?>
<language text="Lines">
  <parser>
    <skipeol text="0"/>
    <casesensitive text="1"/>
    <hexsequence text="0x"/>
    <commentline2 text="#"/>
    <declarevars text="0"/>
    <keywords><end/></keywords>
    <errors><e1 text="End of line expected"/></errors>
  </parser>
  <program>
    <optionalloop>
      <line/>
    </optionalloop>
    <keyword text="end"/>
  </program>
  <line node="line">
    <switch>
      <ident add="name"/>
      <number add="num"/>
    </switch>
    <eol err="e1"/>
  </line>
</language>)";

// A number, or "!" followed by a rule nobody defined; ";" names an error the
// grammar does not have.
const char16_t kBroken[] = uR"(<?xml version="1.0"?>
<language>
  <parser><errors/></parser>
  <program>
    <switch>
      <number add="n"/>
      <sequence>
        <char text="!"/>
        <nowhere/>
      </sequence>
      <char text=";" err="missing"/>
    </switch>
    <char text=";" err="missing"/>
  </program>
</language>)";

class OwnGrammar : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    vxRegisterLanguage(u"Lines", kLines);
    vxRegisterLanguage(u"Broken", kBroken);
    vxRegisterLanguage(u"Loops", uR"(<?xml version="1.0"?><language><program><program/></program></language>)");
  }
  Translation In(const char16_t* language, std::string_view source) {
    Script.SetSyntaxType(language);
    return Translate(source, &Script);
  }
  TvxScript Script;
};

TEST_F(OwnGrammar, SettingsAndLineEnds) {
  // Hexadecimal "0x" comes out as "$"; "#" opens a comment that leaves the line
  // end in place; case sensitivity makes "End" a name and "end" the keyword.
  Translation t = In(u"Lines", "abc\n0x1F # note\nEnd\nend");
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_EQ(t.IL, R"IL(<program>
  <line pos="1:1">
    <name text="abc" pos="1:4"/>
  </line>
  <line pos="2:1">
    <num text="$1F" pos="2:5"/>
  </line>
  <line pos="3:1">
    <name text="End" pos="3:4"/>
  </line>
  <types/>
</program>
)IL");

  t = In(u"Lines", "abc def\nend");
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Msg, "End of line expected");
  EXPECT_EQ(t.Pos, "1:5");
}

TEST_F(OwnGrammar, UndefinedRuleRaisesOnlyWhenReached) {
  Translation t = In(u"Broken", "1;");
  EXPECT_TRUE(t.Ok) << t.Msg;
  try {
    In(u"Broken", "!;");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(u8(e.Message()), "Invalid language definition");
  }
}

TEST_F(OwnGrammar, ErrorNamesTheGrammarLacksReportNothing) {
  Translation t = In(u"Broken", "x");
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Msg, "");
  EXPECT_EQ(t.Pos, "");
}

TEST_F(OwnGrammar, RuleThatCallsItselfEndsInAnError) {
  Translation t = In(u"Loops", "x");
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Msg, "Nesting too deep");
  EXPECT_EQ(t.Pos, "1:1");
}

// A rule or sequence of one element, and a reference to such a rule, pass on
// that element's result: a loop that fails after reading a word leaves the
// lexer past it, and what passes its failure on puts the lexer back, so the
// next alternative reads from the start (the failed loop's leaf stays).
TEST_F(OwnGrammar, ElementsOfOneChildPutTheLexerBackWhenTheyFail) {
  vxRegisterLanguage(u"PassOn", uR"(<?xml version="1.0"?>
<language>
  <program>
    <switch>
      <once/>
      <sequence><loop text=","><ident add="s"/><char text="!"/></loop></sequence>
      <outer/>
      <ident add="rest"/>
    </switch>
    <optionalloop><ident add="more"/></optionalloop>
  </program>
  <once><loop text=","><ident add="a"/><char text="!"/></loop></once>
  <outer><once/></outer>
</language>)");
  Translation t = In(u"PassOn", "x y");
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_EQ(t.IL, R"IL(<program>
  <a text="x" pos="1:2"/>
  <s text="x" pos="1:2"/>
  <a text="x" pos="1:2"/>
  <rest text="x" pos="1:2"/>
  <more text="y" pos="1:4"/>
  <types/>
</program>
)IL");
}

TEST_F(OwnGrammar, SomeSettingsSurviveASecondSelection) {
  TvxILParser p(&Script);
  p.SelectLanguage(u"Lines");
  p.SelectLanguage(u"PascalScript");
  // Switched on (off) by the first grammar and not mentioned by the second.
  EXPECT_TRUE(p.Parser()->CaseSensitive());
  EXPECT_EQ(u8(p.Parser()->CommentLine2()), "#");
  EXPECT_FALSE(p.NeedDeclareVars());
  // Reset by every selection.
  EXPECT_EQ(u8(p.Parser()->HexSequence()), "$");
  EXPECT_TRUE(p.Parser()->SkipEOL());

  TvxILParser fresh(&Script);
  fresh.SelectLanguage(u"PascalScript");
  EXPECT_FALSE(fresh.Parser()->CaseSensitive());
  EXPECT_EQ(u8(fresh.Parser()->CommentLine2()), "");
  EXPECT_TRUE(fresh.NeedDeclareVars());
}

TEST_F(OwnGrammar, LanguageDirective) {
  // The directive line is not translated; positions still count it.
  Translation t = In(u"PascalScript", "#language Lines\nabc\nend");
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_NE(t.IL.find("<line pos=\"2:1\">"), std::string::npos) << t.IL;

  t = In(u"Lines", "#  LANGUAGE   pascalscript  \nbegin end.");
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_NE(t.IL.find("<compoundstmt pos=\"2:1\"/>"), std::string::npos) << t.IL;

  // Without a line end after it, nothing follows the directive.
  t = In(u"PascalScript", "#language PascalScript");
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Msg, "'BEGIN' expected");
  EXPECT_EQ(t.Pos, "1:23");

  // Not a directive: "#" must stand first, followed by the word language.
  t = In(u"PascalScript", " #language Lines\nbegin end.");
  EXPECT_EQ(t.Msg, "'BEGIN' expected");
  EXPECT_EQ(t.Pos, "1:2");

  try {
    In(u"PascalScript", "#language Foo\nbegin end.");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(u8(e.Message()), "Language 'Foo' not found");
  }
}

}  // namespace

// Translators share a language's grammar once read; registering a new text
// under the name takes effect with the next selection. A grammar without an
// alias table gives each program an empty one.
TEST_F(OwnGrammar, ReregisteredGrammarIsReadAgain) {
  const char16_t* kWord = uR"(<?xml version="1.0"?><language><program><keyword text="alpha" add="w"/></program></language>)";
  const char16_t* kOther = uR"(<?xml version="1.0"?><language><program><keyword text="beta" add="w"/></program></language>)";
  vxRegisterLanguage(u"Swapped", kWord);
  for (int round = 0; round < 2; ++round) {
    Translation t = In(u"Swapped", "alpha");
    ASSERT_TRUE(t.Ok) << t.Msg;
    EXPECT_NE(t.IL.find("<w text=\"alpha\" pos=\"1:6\"/>"), std::string::npos) << t.IL;
    EXPECT_NE(t.IL.find("<types/>"), std::string::npos) << t.IL;
  }
  vxRegisterLanguage(u"Swapped", kOther);
  EXPECT_FALSE(In(u"Swapped", "alpha").Ok);
  Translation t = In(u"Swapped", "beta");
  ASSERT_TRUE(t.Ok) << t.Msg;
  EXPECT_NE(t.IL.find("<w text=\"beta\" pos=\"1:5\"/>"), std::string::npos) << t.IL;
}

// Each language keeps its keyword set ready; selecting languages in turn, in
// separate translations or by the directive within one, gives each its own
// keywords and never the last one's.
TEST_F(OwnGrammar, KeywordsFollowTheSelectedLanguage) {
  vxRegisterLanguage(u"KeyFoo", uR"(<?xml version="1.0"?><language><parser><keywords><foo/></keywords></parser>)"
                                uR"(<program><ident add="i"/></program></language>)");
  vxRegisterLanguage(u"KeyBar", uR"(<?xml version="1.0"?><language><parser><keywords><bar/></keywords></parser>)"
                                uR"(<program><ident add="i"/></program></language>)");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(In(u"KeyFoo", "foo").Ok);
    EXPECT_TRUE(In(u"KeyFoo", "bar").Ok);
    EXPECT_FALSE(In(u"KeyBar", "BAR").Ok);
    EXPECT_TRUE(In(u"KeyBar", "foo").Ok);
    EXPECT_TRUE(In(u"KeyFoo", "#language KeyBar\r\nfoo").Ok);
    EXPECT_FALSE(In(u"KeyBar", "#language KeyFoo\r\nfoo").Ok);
  }
}
