// Alias splitting (word count and word extraction) and the cursor-name table.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace vx {
namespace {

struct WordsCase {
  const char16_t* Sx;
  const char16_t* UnChar;
  bool Trim;
  std::vector<const char16_t*> Words;
};

const WordsCase kWordsCases[] = {
    {u"", u" ;", true, {}},
    {u"   ", u" ", true, {}},
    {u";;;", u";", false, {}},
    {u"one", u" ;", true, {u"one"}},
    {u"Экран_Курсор;Screen_Cursor", u" \t;", true, {u"Экран_Курсор", u"Screen_Cursor"}},
    // Separators at both ends and doubled count only the non-empty words.
    {u";; a ;;b\t\tc ;", u" \t;", true, {u"a", u"b", u"c"}},
    // Trimming first removes blanks the separator set does not hold.
    {u"  a;b  ", u";", true, {u"a", u"b"}},
    {u"  a;b  ", u";", false, {u"  a", u"b  "}},
    // Without separators the whole text is one word.
    {u"a b", u"", false, {u"a b"}},
    {u"x,y,,z", u",", false, {u"x", u"y", u"z"}},
};

TEST(HostWords, CountAndExtract) {
  for (const WordsCase& c : kWordsCases) {
    SCOPED_TRACE(String(c.Sx).toUtf8());
    const int n = static_cast<int>(c.Words.size());
    EXPECT_EQ(Get_CountWords_In_String(c.Sx, c.UnChar, c.Trim), n);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(Get_Word_From_String(c.Sx, i, c.UnChar, c.Trim), String(c.Words[i - 1]));
    // Out of range: nothing.
    EXPECT_EQ(Get_Word_From_String(c.Sx, n + 1, c.UnChar, c.Trim), String());
    EXPECT_EQ(Get_Word_From_String(c.Sx, 0, c.UnChar, c.Trim), String());
    EXPECT_EQ(Get_Word_From_String(c.Sx, -1, c.UnChar, c.Trim), String());
  }
}

TEST(HostWords, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(vxTrim(u" \t\r\n a b \x01"), String(u"a b"));
  EXPECT_EQ(vxTrim(u"   "), String());
  EXPECT_EQ(vxTrim(u"x"), String(u"x"));
}

TEST(HostCursor, NamesFromTheTable) {
  struct Case {
    const char16_t* Name;
    TvxCursor Cursor;
  };
  const Case cases[] = {
      {u"crDefault", crDefault},     {u"crHourGlass", crHourGlass}, {u"crSQLWait", crSQLWait},
      {u"crAppStart", crAppStart},   {u"crHandPoint", crHandPoint}, {u"crArrow", crArrow},
      {u"crNo", crNo},
      // Letter case and surrounding blanks do not matter.
      {u"  CRHOURGLASS\t", crHourGlass}, {u"crhandpoint", crHandPoint},
      // Empty and unknown names give the default cursor.
      {u"", crDefault}, {u"   ", crDefault}, {u"crCross", crDefault}, {u"crNoo", crDefault},
      {u"cr No", crDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Name).toUtf8());
    EXPECT_EQ(vxCursorByName(c.Name), c.Cursor);
    test::TRecordingSurface surface;
    Screen_Cursor_Set(c.Name, surface);
    ASSERT_EQ(surface.Cursors.size(), 1u);
    EXPECT_EQ(surface.Cursors[0], c.Cursor);
  }
  // The codes are the platform's cursor numbering.
  EXPECT_EQ(static_cast<int>(crHourGlass), -11);
  EXPECT_EQ(static_cast<int>(crSQLWait), -17);
  EXPECT_EQ(static_cast<int>(crAppStart), -19);
  EXPECT_EQ(static_cast<int>(crHandPoint), -21);
  EXPECT_EQ(static_cast<int>(crArrow), -2);
  EXPECT_EQ(static_cast<int>(crNo), -18);
}

}  // namespace
}  // namespace vx
