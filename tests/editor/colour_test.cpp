// Colouring: attribute lines of every language, and the attribute set of a cell.
// Attribute lines are written as digits: 1 text, 3 comment, 4 keyword, 5 string,
// 9 a tab's own code.
#include "synmodel_fixture.h"

namespace vx::test {
namespace {

struct TColourCase {
  TSyntaxType Type;
  const char* Text;   // lines separated by "|"
  const char* Attrs;  // attribute lines separated by "|"
};

const TColourCase kColourCases[] = {
    // Pascal: a doubled quote ends one string and starts the next, both strings.
    {stPascal, "x := 'a''b'; // c", "11111555555113333"},
    {stPascal, "(* a *)begin", "333333344444"},
    {stPascal, "(*)x", "3331"},
    {stPascal, "{ open|begin|end", "333333|33333|333"},
    {stPascal, "{ a }end", "33333444"},
    {stPascal, "s := 'abc|end", "111115555|444"},
    {stPascal, "end1 end", "11111444"},
    {stPascal, "x1 := 12 - 3/y", "11111111111111"},
    {stPascal, "абbegin", "1144444"},
    {stPascal, "\tbegin", "944444"},
    {stPascal, "'a//b' BEGIN", "555555144444"},
    {stPascal, "\"s\" /* c */", "11111111111"},
    // C-like: only the double quote starts a string, "{" is text, block comments span lines.
    {stCpp, "{ int }", "1144411"},
    {stCpp, "'a' \"s\"", "1111555"},
    {stCpp, "/* x|int", "3333|333"},
    {stCpp, "int x; // y", "44411113333"},
    {stCpp, "a/*/b*/c", "13331111"},  // the closer may reuse the opener's asterisk
    {stCpp, "a/* b */c", "133333331"},
    {stJs, "function f(a) { return \"x\" }", "4444444411111111444444155511"},
    {stVB, "Dim x // c", "4441113333"},
    {stVB, "(* x *)", "1111111"},
    // SQL: "--" comments, a lone minus is text, keywords in any case.
    {stSQL, "-- note|a - b", "3333333|11111"},
    {stSQL, "SELECT x FROM t", "444444111444411"},
    {stSQL, "/* c */ from \"q", "333333314444155"},
    // Plain text: nothing coloured.
    {stText, "begin 'a' // c { }", "111111111111111111"},
};

TEST_F(SynModel, ColoursEveryLanguage) {
  for (const TColourCase& c : kColourCases) {
    memo.SetSyntaxType(c.Type);
    Load(c.Text);
    std::vector<String> expected = L(c.Attrs);
    ASSERT_EQ(memo.SynStrings().Count(), static_cast<int>(expected.size())) << c.Text;
    for (int i = 0; i < memo.SynStrings().Count(); ++i)
      EXPECT_EQ(memo.SynStrings().Line(i), Str(expected[i])) << "type " << c.Type << ": " << c.Text;
  }
}

TEST_F(SynModel, RecoloursAfterEditsAndSyntaxChange) {
  Load("begi", 5, 1);
  EXPECT_EQ(memo.SynStrings().Line(0), "1111");
  Type("n");
  EXPECT_EQ(memo.SynStrings().Line(0), "44444");
  memo.SetSyntaxType(stCpp);
  EXPECT_EQ(memo.SynStrings().Line(0), "11111");
}

TEST_F(SynModel, CharAttrSets) {
  Load("a\tb {c}|x");
  struct {
    int X, Y;
    TCharAttrs Set;
  } cases[] = {
      {1, 1, CharAttrBit(caText)},
      {2, 1, 0},                      // a tab keeps code 9: no attribute
      {5, 1, CharAttrBit(caComment)},
      {8, 1, CharAttrBit(caNo)},      // beyond the line
      {1, 3, CharAttrBit(caNo)},      // beyond the text
  };
  for (auto& c : cases) EXPECT_EQ(memo.GetCharAttr(c.X, c.Y), c.Set) << c.X << "," << c.Y;

  // Selection from (3,1) to (1,2), made upwards: the larger end is excluded.
  Select({1, 2}, {3, 1});
  EXPECT_EQ(memo.GetCharAttr(2, 1), 0);
  EXPECT_EQ(memo.GetCharAttr(3, 1), CharAttrBit(caText) | CharAttrBit(caBlock));
  EXPECT_EQ(memo.GetCharAttr(20, 1), CharAttrBit(caNo) | CharAttrBit(caBlock));
  EXPECT_EQ(memo.GetCharAttr(1, 2), CharAttrBit(caText));
  EXPECT_EQ(CharAttrSet(6), 1 << 6);
  EXPECT_EQ(CharAttrSet(8), 0);
}

TEST(SynKeywords, ListsPerLanguage) {
  EXPECT_EQ(SynKeywordList(stText), u"");
  EXPECT_TRUE(SynKeywordList(stPascal).starts_with(u"and,array,begin"));
  EXPECT_TRUE(SynKeywordList(stSQL).ends_with(u",with,work"));
}

}  // namespace
}  // namespace vx::test
