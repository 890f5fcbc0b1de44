// The shared UTF-16 text: O(1) copies, copy on write, amortised appends, UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "rtl/vx_string.h"
#include "rtl/vx_unicode.h"

using namespace vx;

TEST(String, CopySharesBufferAndWriteUnshares) {
  String a(u"hello");
  String b = a;
  EXPECT_TRUE(a.sharesWith(b));
  b.set(0, u'j');
  EXPECT_FALSE(a.sharesWith(b));
  EXPECT_EQ(a, u"hello");
  EXPECT_EQ(b, u"jello");
}

TEST(String, AppendGrowsGeometricallyAndKeepsOthersIntact) {
  String a;
  String snapshot;
  for (int i = 0; i < 1000; ++i) {
    a.append(u'x');
    if (i == 10) snapshot = a;
  }
  EXPECT_EQ(a.size(), 1000u);
  EXPECT_EQ(snapshot.size(), 11u);
  a.append(a.view());  // appending itself
  EXPECT_EQ(a.size(), 2000u);
}

TEST(String, EditingOperations) {
  String s(u"abcdef");
  EXPECT_EQ(s.substr(2, 2), u"cd");
  EXPECT_EQ(s.substr(4), u"ef");
  EXPECT_EQ(s.substr(10), u"");
  s.erase(1, 2);
  EXPECT_EQ(s, u"adef");
  s.insert(1, u"XY");
  EXPECT_EQ(s, u"aXYdef");
  s.resize(8, u'.');
  EXPECT_EQ(s, u"aXYdef..");
  s.resize(2);
  EXPECT_EQ(s, u"aX");
  EXPECT_TRUE(String() == u"");
  EXPECT_LT(String(u"A"), String(u"a"));
}

TEST(String, Utf8RoundTripIncludingSurrogatesAndBadBytes) {
  std::string text = "Экран_Курсор \xF0\x9F\x98\x80";
  String s = String::fromUtf8(text);
  EXPECT_EQ(s.size(), 12u + 1 + 2);
  EXPECT_EQ(s.toUtf8(), text);
  EXPECT_EQ(String::fromUtf8("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(String::fromUtf8("\xC0\x80"), u"\uFFFD");  // overlong
  // The decoded text is written into room of the input's size: a text made
  // only of four-byte sequences takes half of it, a cut sequence at the end
  // one unit per byte it has, and nothing may stay of the room left over.
  struct Case {
    std::string In;
    std::u16string Out;
  };
  const Case cases[] = {
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", u"\U0001F600\U0001F600"},
      {"ab\xE2\x82", u"ab\uFFFD\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},
      {"\xE2\x82\xACx", u"\u20ACx"},
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(String::fromUtf8(c.In), String(c.Out)) << c.In;
  // Three bytes per unit, the most a text can need; a lone surrogate of
  // either half becomes U+FFFD.
  EXPECT_EQ(String(u"\u20AC\u20AC\u20AC").toUtf8(), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  EXPECT_EQ(String(lone).toUtf8(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(String().toUtf8(), "");
}

// ASCII is widened eight bytes at a time: a multi-byte, bad or cut sequence at
// every place of such a group, after and before ASCII, decodes as it does alone.
TEST(String, Utf8SequencesAtEveryPlaceOfAnAsciiGroup) {
  struct Case {
    std::string In;
    std::u16string Out;
  };
  const Case cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xFF", u"\uFFFD"},
      {"\xE2\x82", u"\uFFFD\uFFFD"},
      {"\x7F", u"\u007F"},
  };
  for (const Case& c : cases) {
    for (std::size_t lead = 0; lead < 17; ++lead) {
      const std::string before(lead, 'a'), after(11, 'z');
      const std::u16string want = std::u16string(lead, u'a') + c.Out + std::u16string(11, u'z');
      EXPECT_EQ(String::fromUtf8(before + c.In + after).view(), want) << lead << " " << c.In;
      EXPECT_EQ(String::fromUtf8(before + c.In).view(), std::u16string(lead, u'a') + c.Out) << lead << " " << c.In;
    }
  }
  // A text mostly of multi-byte sequences keeps no more room than it needs to
  // give the same text back.
  std::string cyrillic;
  for (int k = 0; k < 100; ++k) cyrillic += "\xD0\xAF";
  const String s = String::fromUtf8(cyrillic);
  EXPECT_EQ(s.view(), std::u16string(100, u'\u042F'));
  EXPECT_EQ(s.toUtf8(), cyrillic);
}

TEST(Unicode, CaseMappingAndComparison) {
  EXPECT_EQ(AnsiUpperCase(u"экран_курсор ё"), u"ЭКРАН_КУРСОР Ё");
  EXPECT_EQ(AnsiLowerCase(u"ABC Ж"), u"abc ж");
  EXPECT_EQ(AnsiCompareText(u"Скорость", u"СКОРОСТЬ"), 0);
  EXPECT_LT(AnsiCompareText(u"abc", u"ABD"), 0);
  EXPECT_EQ(UpperCase(u"abcж"), u"ABCж");  // ASCII folding leaves Cyrillic alone
  EXPECT_EQ(CompareText(u"Begin", u"BEGIN"), 0);
  EXPECT_NE(CompareText(u"ж", u"Ж"), 0);
}

// The comparison orders by the upper-case forms, whether the texts are ASCII,
// start ASCII and go on otherwise, or fold to a different length.
TEST(Unicode, CaseBlindComparisonFollowsUpperCaseForms) {
  struct Case {
    const char16_t* A;
    const char16_t* B;
    int Sign;
  } cases[] = {
      {u"abc", u"ABD", -1},   {u"ab", u"ABC", -1},      {u"ABC", u"ab", 1},        {u"", u"", 0},
      {u"x_y", u"XZ", 1},     {u"[", u"a", 1},          {u"abcж", u"ABCЖ", 0},     {u"aж", u"B", -1},
      {u"ab", u"abж", -1},    {u"straße", u"STRASSE", 0}, {u"ßa", u"SSB", -1},     {u"Ключ", u"КЛЮЧИ", -1},
  };
  for (const Case& c : cases) {
    const int r = AnsiCompareText(c.A, c.B);
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << String(c.A).toUtf8() << " / " << String(c.B).toUtf8();
    EXPECT_EQ(AnsiSameText(c.A, c.B), c.Sign == 0) << String(c.A).toUtf8() << " / " << String(c.B).toUtf8();
  }
  // Where "i" upper-cases outside ASCII, ASCII texts are not folded as ASCII.
  const std::string saved = vxCaseLocale();
  vxSetCaseLocale("tr");
  EXPECT_FALSE(AnsiSameText(u"i", u"I"));
  EXPECT_NE(AnsiCompareText(u"dosyai", u"DOSYAI"), 0);
  // In Lithuanian a dot above after "i" has no upper case of its own.
  vxSetCaseLocale("lt");
  EXPECT_EQ(AnsiCompareText(u"i\u0307", u"I"), 0);
  EXPECT_TRUE(AnsiSameText(u"i\u0307", u"I"));
  vxSetCaseLocale(saved.c_str());
  EXPECT_TRUE(AnsiSameText(u"i", u"I"));
}
