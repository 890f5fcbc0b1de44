// Source positions as the built program keeps them: packed numbers for texts
// of the form line:column, any other text as it is; the text read back is
// always the text stored.
#include <gtest/gtest.h>

#include <utility>

#include "engine/vx_iinterpreter.h"
#include "engine/vx_sourcepos.h"

using namespace vx;

TEST(SourcePos, TextComesBackAsStored) {
  struct Case {
    const char16_t* text;
    bool numbers;  // kept as line:column
    int line, column;
  } cases[] = {
      {u"12:5", true, 12, 5},
      {u"1:1", true, 1, 1},
      {u"0:0", true, 0, 0},
      {u"70000:3000", true, 70000, 3000},
      {u"2147483647:2147483647", true, 2147483647, 2147483647},
      // Not written the way the numbers are: kept as text.
      {u"007:3", false, 0, 0},
      {u"7:03", false, 0, 0},
      {u"-2:4", false, 0, 0},
      {u"2147483648:1", false, 0, 0},
      {u"1:2147483648", false, 0, 0},
      {u"99999999999:1", false, 0, 0},
      {u"12", false, 0, 0},
      {u"12:", false, 0, 0},
      {u":5", false, 0, 0},
      {u"12:5:7", false, 0, 0},
      {u" 12:5", false, 0, 0},
      {u"12:5 ", false, 0, 0},
      {u"+1:2", false, 0, 0},
      {u"line 3", false, 0, 0},
  };
  for (const Case& c : cases) {
    const String text(c.text);
    SCOPED_TRACE(text.toUtf8());
    const TvxSourcePos pos(text);
    EXPECT_FALSE(pos.empty());
    EXPECT_EQ(pos.Text(), text);
    EXPECT_EQ(TvxSourcePos::FromText(text.view()).Text(), text);
    int line = -1, column = -1;
    EXPECT_EQ(pos.LineColumn(line, column), c.numbers);
    if (c.numbers) {
      EXPECT_EQ(line, c.line);
      EXPECT_EQ(column, c.column);
      EXPECT_EQ(pos, TvxSourcePos::Of(c.line, c.column));
    }
    // Copies and moves keep the text (and, under the sanitizers, own it once).
    TvxSourcePos copy(pos);
    TvxSourcePos assigned;
    assigned = copy;
    TvxSourcePos moved(std::move(copy));
    EXPECT_EQ(assigned.Text(), text);
    EXPECT_EQ(moved.Text(), text);
    EXPECT_EQ(moved, pos);
    assigned = TvxSourcePos(String(u"9:9"));
    EXPECT_EQ(assigned.Text(), u"9:9");
  }
  EXPECT_TRUE(TvxSourcePos(String()).empty());
  EXPECT_TRUE(TvxSourcePos::FromText(u"").empty());
  EXPECT_EQ(TvxSourcePos().Text(), u"");
}

TEST(SourcePos, NumbersMakeTheirText) {
  struct Case {
    int line, column;
    const char16_t* text;
  } cases[] = {
      {1, 1, u"1:1"},
      {10, 100, u"10:100"},
      {123456, 7, u"123456:7"},
      {2147483647, 0, u"2147483647:0"},
      {-1, 5, u"-1:5"},
      {3, -2147483647 - 1, u"3:-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TvxSourcePos::Of(c.line, c.column).Text(), c.text);
    // The text names the same position again.
    EXPECT_EQ(TvxSourcePos(String(c.text)), TvxSourcePos::Of(c.line, c.column)) << String(c.text).toUtf8();
  }
}

TEST(SourcePos, EqualOnlyWhenTheTextsAre) {
  EXPECT_EQ(TvxSourcePos(String(u"3:4")), TvxSourcePos::Of(3, 4));
  EXPECT_FALSE(TvxSourcePos(String(u"3:4")) == TvxSourcePos::Of(4, 3));
  EXPECT_FALSE(TvxSourcePos(String(u"03:4")) == TvxSourcePos::Of(3, 4));
  EXPECT_EQ(TvxSourcePos(String(u"a:b")), TvxSourcePos(String(u"a:b")));
  EXPECT_FALSE(TvxSourcePos(String(u"a:b")) == TvxSourcePos(String(u"a:c")));
  EXPECT_FALSE(TvxSourcePos() == TvxSourcePos::Of(0, 0));
}

TEST(SourcePos, ItemsGiveTheTextTheyWereGiven) {
  for (const char16_t* text : {u"", u"4:2", u"0004:2", u"somewhere"}) {
    TvxVariable v(u"v", fvtInt, u"Integer");
    v.SetSourcePos(text);
    EXPECT_EQ(v.SourcePos(), text);
    v.SetSourcePos(String(text));
    EXPECT_EQ(v.SourcePos(), text);
  }
}
