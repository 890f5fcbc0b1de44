// The source text expressions keep their texts in: the script's lines as they
// were, cut where a text is read, give exactly what the joined text would.
#include <gtest/gtest.h>

#include <vector>

#include "engine/vx_sourcetext.h"
#include "rtl/vx_classes.h"

using namespace vx;

TEST(SourceText, LinesCutAsTheirJoinedText) {
  // Empty lines, a line holding a line feed of its own (a list item may), one
  // character lines and no lines at all: every span, the ends of lines included.
  const std::vector<std::vector<const char16_t*>> texts = {
      {},
      {u""},
      {u"begin", u"", u"  x := 1;", u"end."},
      {u"a", u"b", u"c"},
      {u"Show(a\n+ 1);", u"", u""},
  };
  for (const auto& lines : texts) {
    TStringList list;
    for (const char16_t* line : lines) list.Add(line);
    const String joined = list.Text();
    const TvxSourceSpan whole = TvxSourceSpan::Adopt(TvxSourceText::OfLines(list));
    const TvxSourceText* text = whole.Source();
    ASSERT_EQ(text->Size(), static_cast<int>(joined.size()));
    EXPECT_EQ(whole.Text(), joined);
    for (int from = 0; from <= text->Size(); ++from)
      for (int count = 0; from + count <= text->Size(); ++count)
        ASSERT_EQ(TvxSourceSpan(text, from, count).Text(), joined.substr(from, count))
            << joined.toUtf8() << " from " << from << " count " << count;
  }
}

TEST(SourceText, KeepsTheLinesAsTheyWere) {
  TStringList list;
  list.Add(u"one");
  list.Add(u"two");
  const TvxSourceSpan span(TvxSourceSpan::Adopt(TvxSourceText::OfLines(list)).Source(), 2, 4);
  list.SetText(u"changed\r\nlater");
  list.Clear();
  EXPECT_EQ(span.Text(), u"e\r\nt");
}

TEST(SourceText, TextOfItsOwn) {
  EXPECT_EQ(TvxSourceSpan::Of(String()).Source(), nullptr);
  EXPECT_EQ(TvxSourceSpan::Of(String()).Text(), String());
  const TvxSourceSpan span = TvxSourceSpan::Of(u"a + b");
  EXPECT_EQ(span.Text(), u"a + b");
  // Only the first Size characters are the text (a lexer's copy ends in its sentinel).
  const TvxSourceSpan part = TvxSourceSpan::Adopt(TvxSourceText::OfText(String(std::u16string_view(u"xyz\0", 4)), 3));
  EXPECT_EQ(part.Source()->Size(), 3);
  EXPECT_EQ(part.Text(), u"xyz");
  // Spans reaching past the text are cut at its end.
  EXPECT_EQ(TvxSourceSpan(part.Source(), 1, 10).Text(), u"yz");
  EXPECT_EQ(TvxSourceSpan(part.Source(), 5, 1).Text(), String());
}
