// The scanner: settings, white space and comments, every token reader, position
// text and its inverse, and that no reader ever leaves the text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/vx_iparser.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

using namespace vx;

namespace {

std::string u8(const String& s) { return s.toUtf8(); }
std::string u8(std::u16string_view s) { return String(s).toUtf8(); }

// Dialect settings a case may change; the rest stay at their defaults.
struct Dialect {
  bool skipEol = true;
  const char16_t* skipChar = u"";
  bool specStr = false;
  const char16_t* quotes = u"'";
  const char16_t* hex = u"$";
  const char16_t* line2 = u"";
};

void Apply(TvxParser& p, const Dialect& d) {
  p.SetSkipEOL(d.skipEol);
  p.SetSkiPChar(d.skipChar);
  p.SetSpecStrChar(d.specStr);
  p.SetStringQuotes(d.quotes);
  p.SetHexSequence(d.hex);
  p.SetCommentLine2(d.line2);
}

// One reader call: text, start position, expected result and position after.
struct ReadCase {
  std::u16string_view text;
  int start;
  std::u16string_view result;
  int after;
  Dialect dialect = {};
};

void CheckReads(const char* reader, std::function<String(TvxParser&)> read, std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    TvxParser p;
    Apply(p, c.dialect);
    p.SetText(String(c.text));
    p.SetPosition(c.start);
    String r = read(p);
    EXPECT_EQ(r, c.result) << reader << " on «" << u8(c.text) << "» gave «" << u8(r) << "»";
    EXPECT_EQ(p.Position(), c.after) << reader << " on «" << u8(c.text) << "»";
  }
}

}  // namespace

// ---- Settings -----------------------------------------------------------------

TEST(Lexer, ClearRestoresLanguageDefaultsOnly) {
  TvxParser p;
  p.SetText(u"abc\ndef");
  p.SetPosition(3);
  p.AddKeyword(u"begin");
  p.SetCaseSensitive(true);
  p.SetCommentLine1(u"--");
  p.SetCommentLine2(u"#");
  p.SetCommentBlock1(u"/*,*/");
  p.SetCommentBlock2(u"<!--,-->");
  p.SetHexSequence(u"0x");
  p.ConstructCharset(u"abc");
  p.SetStringQuotes(u"\"");
  p.SetSpecStrChar(true);
  p.SetSkiPChar(u"_");
  p.SetSkipEOL(false);
  p.SetSkipSpace(false);

  p.Clear();

  EXPECT_TRUE(p.Keywords().empty());
  EXPECT_FALSE(p.IsKeyWord(u"begin"));
  EXPECT_EQ(p.CommentLine1(), u"//");
  EXPECT_EQ(p.CommentBlock1(), u"{,}");
  EXPECT_EQ(p.CommentBlock11(), u"{");
  EXPECT_EQ(p.CommentBlock12(), u"}");
  EXPECT_EQ(p.CommentBlock2(), u"(*,*)");
  EXPECT_EQ(p.CommentBlock21(), u"(*");
  EXPECT_EQ(p.CommentBlock22(), u"*)");
  EXPECT_EQ(p.HexSequence(), u"$");
  EXPECT_EQ(p.StringQuotes(), u"'");
  EXPECT_FALSE(p.SpecStrChar());
  EXPECT_EQ(p.SkiPChar(), u"");
  EXPECT_TRUE(p.SkipEOL());
  EXPECT_TRUE(p.SkipSpace());
  TvxParser fresh;
  EXPECT_EQ(p.IdentifierCharset(), fresh.IdentifierCharset());
  for (unsigned c = 0; c < 256; ++c) {
    bool expected = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
    EXPECT_EQ(fresh.IdentifierCharset().Contains(c), expected) << c;
  }
  // not language settings: kept
  EXPECT_TRUE(p.CaseSensitive());
  EXPECT_EQ(p.CommentLine2(), u"#");
  EXPECT_EQ(p.Text(), String(u"abc\ndef") + u'\0');
  EXPECT_EQ(p.Position(), 3);
  EXPECT_EQ(p.Lines().size(), 2u);
}

TEST(Lexer, CommentBlockSplitsAsCommaText) {
  struct Case {
    std::u16string_view value, opener, closer;
  } cases[] = {
      {u"{,}", u"{", u"}"},
      {u"(*,*)", u"(*", u"*)"},
      {u"  /* , */  ", u"/*", u"*/"},     // blanks around items
      {u"<!-- -->", u"<!--", u"-->"},     // a blank separates too
      {u"\"a b\",\"c,d\"", u"a b", u"c,d"},  // double quotes group
      {u"\"x\"\"y\",z", u"x\"y", u"z"},   // a doubled quote inside a group
      {u",}", u"", u"}"},                 // empty first item
      {u"{", u"{", u""},                  // missing closer
      {u"", u"", u""},
      {u"a,b,c", u"a", u"b"},             // extra items ignored
  };
  for (const auto& c : cases) {
    TvxParser p;
    p.SetCommentBlock1(String(c.value));
    p.SetCommentBlock2(String(c.value));
    EXPECT_EQ(p.CommentBlock1(), c.value);
    EXPECT_EQ(p.CommentBlock11(), c.opener) << u8(c.value);
    EXPECT_EQ(p.CommentBlock12(), c.closer) << u8(c.value);
    EXPECT_EQ(p.CommentBlock21(), c.opener) << u8(c.value);
    EXPECT_EQ(p.CommentBlock22(), c.closer) << u8(c.value);
  }
}

TEST(Lexer, ConstructCharsetUsesLowByteAndNeverAdmitsTheSentinel) {
  TvxParser p;
  p.ConstructCharset(u"ab$");
  EXPECT_TRUE(p.IdentifierCharset().Contains('$'));
  EXPECT_FALSE(p.IdentifierCharset().Contains('_'));
  // U+0141 has the low byte of 'A'; U+0100 that of NUL, which must stay out
  p.ConstructCharset(u"\u0141\u0100");
  EXPECT_TRUE(p.IdentifierCharset().Contains('A'));
  EXPECT_FALSE(p.IdentifierCharset().Contains(0));
  TvxCharSet all;
  all.Include(0, 255);
  p.SetIdentifierCharset(all);
  EXPECT_FALSE(p.IdentifierCharset().Contains(0));
  p.SetText(u"AAA");
  EXPECT_EQ(p.Ident(), u"AAA");
  EXPECT_EQ(p.Position(), 4);

  p.ConstructCharset(u"ab$");
  CheckReads("Ident", [&](TvxParser& q) {
    q.ConstructCharset(u"ab$");
    return q.Ident();
  }, {
      {u"$ab$ c", 1, u"$ab$", 5},
      {u"a_b", 1, u"a", 2},       // "_" is no longer an identifier character
      {u"aЖb", 1, u"aЖb", 4},     // codes from 127 up always are
  });
}

TEST(Lexer, KeywordsSortedCaseInsensitiveWithoutDuplicates) {
  TvxParser p;
  for (const char16_t* k : {u"then", u"Begin", u"end", u"BEGIN", u"and", u"Начало"}) p.AddKeyword(k);
  std::vector<String> expected = {u"and", u"Begin", u"end", u"then", u"Начало"};
  EXPECT_EQ(p.Keywords(), expected);

  struct Case {
    std::u16string_view word;
    bool insensitive, sensitive;
  } cases[] = {
      {u"begin", true, false}, {u"BEGIN", true, false}, {u"Begin", true, true}, {u"end", true, true},
      {u"End", true, false},   {u"НАЧАЛО", true, false}, {u"Начало", true, true}, {u"beginx", false, false},
      {u"", false, false},     {u"an", false, false},
  };
  for (const auto& c : cases) {
    p.SetCaseSensitive(false);
    EXPECT_EQ(p.IsKeyWord(c.word), c.insensitive) << u8(c.word);
    p.SetCaseSensitive(true);
    EXPECT_EQ(p.IsKeyWord(c.word), c.sensitive) << u8(c.word);
  }
  p.ClearKeywords();
  p.SetCaseSensitive(false);
  EXPECT_FALSE(p.IsKeyWord(u"begin"));

  // long words take the general path
  p.AddKeyword(String(60, u'k'));
  EXPECT_TRUE(p.IsKeyWord(String(60, u'K').view()));
  EXPECT_FALSE(p.IsKeyWord(String(59, u'K').view()));
}

// Many keys of the same few lengths and first letters, added in any order and
// copied to another lexer: each is found in any case, and every word between
// them (one letter more, less or changed) is not.
TEST(Lexer, ManyKeywordsAreEachFound) {
  TvxParser p;
  std::vector<std::string> keys;
  for (int i = 0; i < 600; ++i) keys.push_back("k" + std::to_string((i * 7919) % 600) + "x");
  for (const std::string& k : keys) p.AddKeyword(String::fromAscii(k));
  TvxParser copy;
  copy.AssignKeywords(p);
  for (TvxParser* lex : {&p, &copy}) {
    for (int i = 0; i < 600; ++i) {
      const std::string k = "k" + std::to_string(i) + "x";
      SCOPED_TRACE(k);
      EXPECT_TRUE(lex->IsKeyWord(String::fromAscii(k).view()));
      std::string upper = k;
      upper[0] = 'K';
      upper.back() = 'X';
      EXPECT_TRUE(lex->IsKeyWord(String::fromAscii(upper).view()));
      EXPECT_FALSE(lex->IsKeyWord(String::fromAscii(k + "x").view()));
      EXPECT_FALSE(lex->IsKeyWord(String::fromAscii(k.substr(0, k.size() - 1)).view()));
      EXPECT_FALSE(lex->IsKeyWord(String::fromAscii("k" + std::to_string(i + 600) + "x").view()));
    }
  }
  p.ClearKeywords();
  EXPECT_FALSE(p.IsKeyWord(u"k1x"));
  EXPECT_TRUE(copy.IsKeyWord(u"k1x"));
}

// A word of the lexer's own text is asked about again and again while the
// translator backtracks: the answer for it follows every change of the keys
// and of the locale. Keys are told apart by length and first character before
// any search: words that share one of them but not both.
TEST(Lexer, KeywordAnswersForWordsOfTheTextFollowChanges) {
  TvxParser p;
  p.SetText(u"begin IF _under bEgin began zegin");
  auto word = [&](int From, int Length) {
    return std::u16string_view(p.Text().data() + From - 1, static_cast<std::size_t>(Length));
  };
  const std::u16string_view begin = word(1, 5), upperIf = word(7, 2), under = word(10, 6), mixed = word(17, 5),
                            began = word(23, 5), zegin = word(29, 5);
  p.AddKeyword(u"bogus");  // the same length and first letter as begin
  EXPECT_FALSE(p.IsKeyWord(begin));
  p.AddKeyword(u"Begin");
  EXPECT_TRUE(p.IsKeyWord(begin));
  EXPECT_TRUE(p.IsKeyWord(mixed));
  EXPECT_FALSE(p.IsKeyWord(began));
  EXPECT_FALSE(p.IsKeyWord(zegin));  // the same length, another first letter
  EXPECT_FALSE(p.IsKeyWord(under));
  p.AddKeyword(u"_under");
  EXPECT_TRUE(p.IsKeyWord(under));
  EXPECT_FALSE(p.IsKeyWord(word(11, 5)));  // "under"
  p.ClearKeywords();
  p.AddKeyword(u"bogus");
  EXPECT_FALSE(p.IsKeyWord(begin));
  EXPECT_FALSE(p.IsKeyWord(under));

  p.AddKeyword(u"if");
  EXPECT_TRUE(p.IsKeyWord(upperIf));
  const std::string saved = vxCaseLocale();
  vxSetCaseLocale("tr");
  EXPECT_FALSE(p.IsKeyWord(upperIf));  // Turkish upper case of "i" is dotted
  vxSetCaseLocale(saved.c_str());
  EXPECT_TRUE(p.IsKeyWord(upperIf));

  // Another text: the same places hold other words.
  p.AddKeyword(u"zegin");
  EXPECT_TRUE(p.IsKeyWord(zegin));
  p.SetText(u"xegin");
  EXPECT_FALSE(p.IsKeyWord(word(1, 5)));
}

// Keyword look-up agrees with AnsiCompareText under the case locale in force,
// also after the locale changed.
TEST(Lexer, KeywordLookupFollowsCaseLocale) {
  TvxParser p;
  p.AddKeyword(u"if");
  std::string saved = vxCaseLocale();
  for (const char* loc : {"", "tr", ""}) {
    vxSetCaseLocale(loc);
    for (std::u16string_view w : {u"if", u"IF", u"If"})
      EXPECT_EQ(p.IsKeyWord(w), AnsiSameText(w, u"if")) << loc << " " << u8(w);
  }
  vxSetCaseLocale("tr");
  EXPECT_FALSE(p.IsKeyWord(u"IF"));  // Turkish upper case of "i" is dotted
  vxSetCaseLocale(saved.c_str());
  EXPECT_TRUE(p.IsKeyWord(u"IF"));
}

// ---- Text, positions and position text -------------------------------------------

// The line table holds every line feed, wherever it stands among four
// characters, beside characters that differ from it in one bit or byte and
// after other line feeds.
TEST(Lexer, LineTableHoldsEveryLineFeed) {
  const char16_t others[] = {u'a', 11, 9, 13, 0x010A, 0x0A00, 0x0A0A, 0x8000, 0xFFFF, 0};
  for (std::size_t length = 0; length <= 13; ++length)
    for (unsigned pattern = 0; pattern < 64; ++pattern) {
      std::u16string text;
      std::vector<int> expected{0};
      for (std::size_t i = 0; i < length; ++i) {
        const bool feed = ((pattern * 2654435761u) >> (i % 29)) & 1;
        text += feed ? u'\n' : others[(i + pattern) % std::size(others)];
        if (feed) expected.push_back(static_cast<int>(i + 1));
      }
      TvxParser p;
      p.SetText(String(text));
      EXPECT_EQ(p.Lines(), expected) << length << " " << pattern;
    }
}

TEST(Lexer, SetTextStoresSentinelAndResetsPositions) {
  TvxParser p;
  p.SetText(u"xy\nz");
  p.SetPosition(3);
  p.SetText(u"ab");
  EXPECT_EQ(p.Size(), 2);
  EXPECT_EQ(p.Text().size(), 3u);
  EXPECT_EQ(p.Text()[2], u'\0');
  EXPECT_EQ(p.Position(), 1);
  EXPECT_EQ(p.LastPosition(), 1);
  EXPECT_EQ(p.Lines(), std::vector<int>{0});

  // positions outside the text are clamped, so nothing can read past it
  p.SetPosition(0);
  EXPECT_EQ(p.Position(), 1);
  p.SetPosition(-5);
  EXPECT_EQ(p.Position(), 1);
  p.SetPosition(99);
  EXPECT_EQ(p.Position(), 3);
  EXPECT_EQ(p.LastPosition(), 3);
  EXPECT_EQ(p.GetXYPosition(), u"1:3");
}

TEST(Lexer, PositionText) {
  std::u16string twelve = u"\n\n\n\n\n\n\n\n\n\n\nabcdefgh";  // line 12
  struct Case {
    std::u16string_view text;
    int pos;
    std::u16string_view xy;
  } cases[] = {
      {u"", 1, u"1:1"},
      {u"ab\ncd", 1, u"1:1"},
      {u"ab\ncd", 3, u"1:3"},  // a line feed belongs to the line it ends
      {u"ab\ncd", 4, u"2:1"},
      {u"ab\ncd", 6, u"2:3"},  // the sentinel
      {u"a\r\nb", 2, u"1:2"},  // the carriage return is the last column
      {u"a\r\nb", 4, u"2:1"},
      {u"\n\n", 2, u"2:1"},
      {u"\n\n", 3, u"3:1"},
      {u"\tx", 2, u"1:2"},     // a tab is one column
      {twelve, 16, u"12:5"},
  };
  for (const auto& c : cases) {
    TvxParser p;
    p.SetText(String(c.text));
    p.SetPosition(c.pos);
    EXPECT_EQ(p.GetXYPosition(), c.xy) << u8(c.text) << " @" << c.pos;
  }
}

TEST(Lexer, PlainPositionInvertsPositionText) {
  TvxParser p;
  p.SetText(u"program x;\r\nbegin\r\n\r\n  ShowMessage('hi')\nend.\n");
  for (int pos = 1; pos <= p.Size(); ++pos) {
    p.SetPosition(pos);
    std::string xy = u8(p.GetXYPosition());
    auto colon = xy.find(':');
    TPoint pt{std::stoi(xy.substr(colon + 1)), std::stoi(xy.substr(0, colon))};
    EXPECT_EQ(p.GetPlainPosition(pt), pos) << xy;
  }
  const int lines = static_cast<int>(p.Lines().size());  // one more than the line feeds
  struct Case {
    TPoint pt;
    int plain;
  } cases[] = {
      {{1, 0}, -1},  {{1, -3}, -1}, {{1, lines + 1}, -1},
      {{1, lines}, p.Lines().back() + 1},
      {{0, 2}, p.Lines()[1]},
      {{2147483647, 2}, -1},  // no overflow
  };
  for (const auto& c : cases) EXPECT_EQ(p.GetPlainPosition(c.pt), c.plain) << c.pt.X << "," << c.pt.Y;
}

TEST(Lexer, WithoutLineTableEverythingIsLineOne) {
  TvxParser p;
  p.SetText(u"a\nb\nc");
  p.SetUseY(false);
  p.SetText(u"x\ny");
  EXPECT_EQ(p.Lines(), std::vector<int>{0});
  p.SetPosition(3);
  EXPECT_EQ(p.GetXYPosition(), u"1:3");
}

// ---- White space and comments ----------------------------------------------------

TEST(Lexer, SkipSpacesAndComments) {
  Dialect significantEol;
  significantEol.skipEol = false;
  Dialect continuation = significantEol;
  continuation.skipChar = u"_";
  Dialect hashComments;
  hashComments.line2 = u"#";
  std::u16string nul(u"  x");
  nul[0] = 0;  // NUL inside the text is white space

  CheckReads("SkipSpaces", [](TvxParser& p) { p.SkipSpaces(); return String(); }, {
      {u"{ x } y", 1, u"", 7},
      {u"(* x *) y", 1, u"", 9},
      {u"// x\ny", 1, u"", 6},
      {u"{ unterminated", 1, u"", 15},         // on the sentinel
      {u"(* unterminated *", 1, u"", 18},
      {u"{a}{b} (*c*)//d\n\t z", 1, u"", 19},  // comments in a row
      {u"{ { } x }", 1, u"", 7},              // block comments do not nest
      {u"(* } *)y", 1, u"", 8},
      {u"{", 1, u"", 1},                      // opener on the last character
      {u" /", 1, u"", 2},
      {u"{}", 1, u"", 3},
      {u"x", 1, u"", 1},
      {u"", 1, u"", 1},
      {nul, 1, u"", 3},
      {u"\u00a0x", 1, u"", 1},                // above 32 is never white space
      {u"# c\nx", 1, u"", 5, hashComments},
      {u"#", 1, u"", 1, hashComments},
      // significant line ends: the carriage return stays, the line feed does not
      {u" \r\nx", 1, u"", 2, significantEol},
      {u"\n\nx", 1, u"", 3, significantEol},
      {u"a // c\r\nb", 2, u"", 7, significantEol},  // after code: CR kept
      {u"// c\r\nb", 1, u"", 7, significantEol},    // starts the text: swallowed
      {u"a\n// c\r\nb", 3, u"", 9, significantEol}, // starts a line: swallowed
      {u"a\n  // c\r\nb", 3, u"", 9, significantEol},
      {u"a // c\r\nb", 2, u"", 9},                  // line ends skipped: all gone
      // line continuation
      {u"_\r\n  x", 1, u"", 6, continuation},
      {u"_ x", 1, u"", 3, continuation},            // consumed without a line end
      {u"_\r\n_\r\nx", 1, u"", 7, continuation},
      {u"_ { c } \r\n\r\n x", 1, u"", 14, continuation},
      {u"__\r\nx\r\n", 1, u"", 5, continuation},
      {u"_", 1, u"", 2, continuation},
  });
}

TEST(Lexer, SkipSpacesSetsTokenStartAndCopesWithVeryManyComments) {
  TvxParser p;
  p.SetText(u"  {c} x");
  p.SkipSpaces();
  EXPECT_EQ(p.LastPosition(), 7);
  // Skipped again from the same place (as backtracking does), and from
  // where that skip ended: the same position and token start.
  for (int from : {1, 7}) {
    p.SetPosition(from);
    p.SkipSpaces();
    EXPECT_EQ(p.Position(), 7) << from;
    EXPECT_EQ(p.LastPosition(), 7) << from;
  }

  std::u16string many;
  for (int i = 0; i < 200000; ++i) many += u"{}";
  many += u"x";
  p.SetText(String(many));
  p.SkipSpaces();
  EXPECT_EQ(p.Position(), p.Size());

  std::u16string conts;
  for (int i = 0; i < 200000; ++i) conts += u"_";
  p.SetSkiPChar(u"_");
  p.SetText(String(conts));
  p.SkipSpaces();
  EXPECT_EQ(p.Position(), p.Size() + 1);
}

// A skip that found nothing at a position is not trusted once a skipping
// setting changed: the next skip from there sees the new setting.
TEST(Lexer, SkipSettingChangesTakeEffectAtOnce) {
  struct Case {
    std::u16string_view text;
    std::function<void(TvxParser&)> before, change;
    int after;
  } cases[] = {
      {u"a#c\nb", nullptr, [](TvxParser& p) { p.SetCommentLine2(u"#"); }, 5},
      {u"a--c\nb", nullptr, [](TvxParser& p) { p.SetCommentLine1(u"--"); }, 6},
      {u"a<c>b", nullptr, [](TvxParser& p) { p.SetCommentBlock1(u"<,>"); }, 5},
      {u"a<c>b", nullptr, [](TvxParser& p) { p.SetCommentBlock2(u"<,>"); }, 5},
      {u"a_ b", nullptr, [](TvxParser& p) { p.SetSkiPChar(u"_"); }, 4},
      {u"a\rb", [](TvxParser& p) { p.SetSkipEOL(false); }, [](TvxParser& p) { p.SetSkipEOL(true); }, 3},
      {u"a{c}b", [](TvxParser& p) { p.SetCommentBlock1(u""); }, [](TvxParser& p) { p.Clear(); }, 5},
  };
  for (const auto& c : cases) {
    TvxParser p;
    if (c.before) c.before(p);
    p.SetText(String(c.text));
    p.SetPosition(2);
    p.SkipSpaces();
    EXPECT_EQ(p.Position(), 2) << u8(c.text);
    c.change(p);
    p.SetPosition(2);
    p.SkipSpaces();
    EXPECT_EQ(p.Position(), c.after) << u8(c.text);
  }
}

TEST(Lexer, GetEOL) {
  Dialect eol;
  eol.skipEol = false;
  struct Case {
    std::u16string_view text;
    int start;
    bool found;
    int after;
    Dialect dialect;
  } cases[] = {
      {u"a\r\n\r\nb", 2, true, 6, eol},
      {u"a {c} \rb", 2, true, 8, eol},
      {u"a // c\r\nb", 2, true, 9, eol},
      {u"a b", 2, false, 3, eol},   // the skip still happens
      {u"a", 2, false, 2, eol},
      {u"a\r\nb", 2, false, 4, {}},  // line ends skipped as white space
  };
  for (const auto& c : cases) {
    TvxParser p;
    Apply(p, c.dialect);
    p.SetText(String(c.text));
    p.SetPosition(c.start);
    EXPECT_EQ(p.GetEOL(), c.found) << u8(c.text);
    EXPECT_EQ(p.Position(), c.after) << u8(c.text);
  }
}

// ---- Identifiers, keywords and punctuation -------------------------------------

TEST(Lexer, Identifiers) {
  CheckReads("Ident", [](TvxParser& p) { return p.Ident(); }, {
      {u"abc def", 1, u"abc", 4},
      {u"  _x1(", 1, u"_x1", 6},
      {u"1abc", 1, u"", 1},
      {u"Экран_Курсор(1)", 1, u"Экран_Курсор", 13},
      {u"\u007fz", 1, u"\u007fz", 3},       // 127 and above, any script or symbol
      {u"€uro", 1, u"€uro", 5},
      {u"a.b", 1, u"a", 2},
      {u"{c} b", 1, u"b", 6},
      {u"", 1, u"", 1},
      {u"  ", 1, u"", 3},                   // the skip stays done
      {u"+a", 1, u"", 1},
  });
}

TEST(Lexer, GetIdentRefusesKeywordsGetWordDoesNot) {
  TvxParser p;
  p.AddKeyword(u"begin");
  p.SetText(u" BEGIN x");
  EXPECT_EQ(p.GetIdent(), u"");
  EXPECT_EQ(p.Position(), 7);  // after the word: the caller restores
  p.SetPosition(1);
  EXPECT_EQ(p.GetWord(), u"BEGIN");
  EXPECT_EQ(p.GetIdent(), u"x");

  // without skipping, a word is still only the word, not the text since the
  // last skip
  p.SetText(u"ab+cd");
  p.SetSkipSpace(false);
  EXPECT_EQ(p.Ident(), u"ab");
  EXPECT_EQ(p.GetChar(), u"+");
  EXPECT_EQ(p.Ident(), u"cd");
  EXPECT_EQ(p.LastPosition(), 1);
}

TEST(Lexer, GetCharTakesPrintableAsciiPunctuationOnly) {
  TvxParser p;
  for (char16_t c = 0; c < 300; ++c) {
    std::u16string text(1, c);
    text += u"x";
    p.SetText(String(text));
    bool punct = c > 32 && c < 127 && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') &&
                 !(c >= 'a' && c <= 'z');
    EXPECT_EQ(p.GetChar(), punct ? String(1, c) : String()) << int(c);
    EXPECT_EQ(p.Position(), punct ? 2 : 1) << int(c);
  }
  // no skipping: ":=" and ": =" differ only in the blank the grammar may allow
  p.SetText(u"a : = 1");
  EXPECT_EQ(p.Ident(), u"a");
  EXPECT_EQ(p.GetChar(), u"");
  p.SkipSpaces();
  EXPECT_EQ(p.GetChar(), u":");
  p.SkipSpaces();
  EXPECT_EQ(p.GetChar(), u"=");
  EXPECT_EQ(p.GetNumber(), u"1");
  p.SetText(u"a:=1");
  EXPECT_EQ(p.Ident(), u"a");
  EXPECT_EQ(p.GetChar(), u":");
  EXPECT_EQ(p.GetChar(), u"=");
  EXPECT_EQ(p.GetNumber(), u"1");
  EXPECT_EQ(p.GetChar(), u"");  // on the sentinel
  EXPECT_EQ(p.Position(), 5);
}

// ---- Strings ---------------------------------------------------------------------

TEST(Lexer, Strings) {
  Dialect esc;
  esc.specStr = true;
  Dialect escDouble = esc;
  escDouble.quotes = u"\"";
  Dialect cHex;
  cHex.hex = u"0x";
  Dialect noQuotes;
  noQuotes.quotes = u"";

  CheckReads("GetString", [](TvxParser& p) { return p.GetString(); }, {
      {u"'abc' x", 1, u"'abc'", 6},
      {u"  'it''s'", 1, u"'it's'", 10},
      {u"''", 1, u"''", 3},
      {u"''''", 1, u"'''", 5},               // one quote, not doubled again
      {u"'abc", 1, u"", 1},
      {u"'abc\r\n'", 1, u"", 1},             // a string cannot span lines
      {u"'a\tb'", 1, u"'a\tb'", 6},         // tabs are allowed
      {u"'", 1, u"", 1},
      {u"#65#66", 1, u"'AB'", 7},
      {u"#$41", 1, u"'A'", 5},
      {u"'abc'#13#10'def'", 1, u"'abc\r\ndef'", 17},
      {u"#65'x'#$42", 1, u"'AxB'", 11},
      {u"'a'#13", 1, u"'a\r'", 7},          // pieces touch: one string
      {u"'a' #13", 1, u"'a'", 4},           // a blank ends it
      {u"'a'#", 1, u"'a'", 4},              // "#" without a numeral is left
      {u"'a'#$", 1, u"'a'", 4},
      {u"'a''", 1, u"", 1},
      {u"#65601", 1, u"'A'", 7},            // taken as a 16-bit code
      {u"#2147483647", 1, u"'\uffff'", 12},
      {u"#x", 1, u"", 1},
      {u"abc", 1, u"", 1},
      {u"#0x41#$41", 1, u"'A'", 6, cHex},   // the dialect's prefix only
      {u"'a'", 1, u"", 1, noQuotes},
      {u"#65", 1, u"'A'", 4, noQuotes},
      // backslash escapes
      {u"'a\\nb'", 1, u"'a\nb'", 7, esc},
      {u"'\\r\\N\\R'", 1, u"'\r\n\r'", 9, esc},
      {u"'a''b'", 1, u"'ab'", 7, esc},    // a doubled quote ends a piece, the next one touches
      {u"'\\x41\\X42z'", 1, u"'ABz'", 12, esc},
      {u"'\\x'", 1, u"''", 5, esc},       // no digits: nothing appended
      {u"'\\x4g'", 1, u"'\u0004g'", 7, esc},
      {u"'\\\\'", 1, u"'\\'", 5, esc},
      {u"'\\''", 1, u"'''", 5, esc},      // escaped quote
      {u"'\\q'", 1, u"'q'", 5, esc},
      {u"'ab\\", 1, u"", 1, esc},         // a backslash on the last character
      {u"'ab\\x", 1, u"", 1, esc},
      {u"'\\\r'", 1, u"", 1, esc},
      {u"\"a\\nb\"", 1, u"'a\nb'", 7, escDouble},
      {u"\"it's\"", 1, u"'it's'", 7, escDouble},
  });
}

TEST(Lexer, StringNumeralBeyondIntegerRangeIsConversionError) {
  struct Case {
    std::u16string_view text;
    bool escapes;
    const char* message;
  } cases[] = {
      {u"#99999999999", false, "'99999999999' is not a valid integer value"},
      {u"'a'#2147483648", false, "'2147483648' is not a valid integer value"},
      {u"#$FFFFFFFFF", false, "'$FFFFFFFFF' is not a valid integer value"},
      {u"#$80000000", false, "'$80000000' is not a valid integer value"},
      {u"'\\x123456789'", true, "'$123456789' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    TvxParser p;
    p.SetSpecStrChar(c.escapes);
    p.SetText(String(c.text));
    try {
      p.GetString();
      ADD_FAILURE() << "no error for " << u8(c.text);
    } catch (const EConvertError& e) {
      EXPECT_EQ(u8(e.Message()), c.message);
      EXPECT_EQ(e.ClassName(), u"EConvertError");
    }
  }
}

TEST(Lexer, NulQuoteMeansNoQuotedStrings) {
  TvxParser p;
  p.SetStringQuotes(String(std::u16string_view(u"\0", 1)));
  p.SetText(u"a");
  p.SetPosition(2);  // the sentinel, a NUL like the quote
  EXPECT_EQ(p.GetString(), u"");
  EXPECT_EQ(p.Position(), 2);
}

// ---- Numbers ---------------------------------------------------------------------

TEST(Lexer, Numbers) {
  Dialect cHex;
  cHex.hex = u"0x";
  Dialect basicHex;
  basicHex.hex = u"&H";
  Dialect noHex;
  noHex.hex = u"";

  CheckReads("GetNumber", [](TvxParser& p) { return p.GetNumber(); }, {
      {u"123", 1, u"123", 4},
      {u" 1.5)", 1, u"1.5", 5},
      {u"1.5E-3", 1, u"1.5E-3", 7},
      {u"2e+10x", 1, u"2e+10", 6},
      {u"$FF", 1, u"$FF", 4},
      {u"$aBc9;", 1, u"$aBc9", 6},
      {u"1.", 1, u"1", 2},
      {u"1..5", 1, u"1", 2},
      {u"1e", 1, u"1", 2},
      {u"1.5e+", 1, u"1.5", 4},
      {u"1E-x", 1, u"1", 2},
      {u".5", 1, u"", 1},
      {u"-1", 1, u"", 1},                   // a sign is the grammar's operator
      {u"$", 1, u"", 1},
      {u"$G", 1, u"", 1},
      {u"12abc", 1, u"12", 3},
      {u"{c}7", 1, u"7", 5},
      {u"", 1, u"", 1},
      {u"0x1F", 1, u"$1F", 5, cHex},        // the prefix becomes "$"
      {u"0x1F.5", 1, u"$1F.5", 7, cHex},
      {u"0x", 1, u"", 1, cHex},             // a prefix commits to hex digits
      {u"0xg", 1, u"", 1, cHex},
      {u"$FF", 1, u"", 1, cHex},
      {u"10", 1, u"10", 3, cHex},
      {u"&H1f", 1, u"$1f", 5, basicHex},
      {u"&h1f", 1, u"", 1, basicHex},       // the prefix compares exactly
      {u"$FF", 1, u"", 1, noHex},           // no prefix: no hexadecimal numbers
      {u"FF", 1, u"", 1, noHex},
      {u"42", 1, u"42", 3, noHex},
  });
}

// ---- Bracketed text --------------------------------------------------------------

TEST(Lexer, GetFRString) {
  CheckReads("GetFRString", [](TvxParser& p) { return p.GetFRString(); }, {
      {u"<abc>x", 2, u"abc", 5},
      {u"<a<b>c>", 2, u"a<b>c", 7},
      {u"<a[1]>", 2, u"a[1]", 6},
      {u"<a]", 2, u"a", 3},                 // "]" closes as well
      {u"<'>'x>", 2, u"'>'x", 6},
      {u"<\"a>\">", 2, u"\"a>\"", 6},
      {u"<\"it's\">", 2, u"\"it's\"", 8},   // a single quote inside double quotes
      {u"<'say \"hi'>", 2, u"'say \"hi'", 11},
      {u"< { x } >", 2, u" { x } ", 9},      // no comment handling
      {u"<abc", 2, u"abc", 5},              // unterminated: up to the sentinel
      {u"<", 2, u"", 2},
  });
}

// ---- Whole-reader properties ------------------------------------------------------

TEST(Lexer, EmptyTextEveryReaderFindsNothing) {
  TvxParser p;
  p.AddKeyword(u"begin");
  p.SetText(u"");
  EXPECT_EQ(p.Ident(), u"");
  EXPECT_EQ(p.GetWord(), u"");
  EXPECT_EQ(p.GetIdent(), u"");
  EXPECT_EQ(p.GetChar(), u"");
  EXPECT_EQ(p.GetString(), u"");
  EXPECT_EQ(p.GetNumber(), u"");
  EXPECT_EQ(p.GetFRString(), u"");
  EXPECT_FALSE(p.GetEOL());
  EXPECT_EQ(p.Position(), 1);
  EXPECT_EQ(p.GetXYPosition(), u"1:1");
}

// Every reader, from every start position of texts that end in the middle of a
// token, under every dialect: the position never leaves 1..Size()+1 (the
// sanitizer build also checks that no read leaves the buffer).
TEST(Lexer, NoReaderLeavesTheText) {
  const std::u16string_view texts[] = {
      u"'abc", u"'a\\", u"'a\\x", u"#", u"#$", u"{", u"(*", u"(* x *", u"//", u"_", u"_\r", u"1.",
      u"1e", u"1e+", u"$", u"0x", u"<a", u"'\"", u"a\r\n", u"Ж", u"\\",
  };
  Dialect d1;
  Dialect d2;
  d2.skipEol = false;
  d2.skipChar = u"_";
  d2.specStr = true;
  d2.hex = u"0x";
  d2.line2 = u"#";
  Dialect d3;
  d3.quotes = u"\"";
  d3.specStr = true;
  d3.hex = u"";
  d3.skipChar = u"\\";
  const Dialect dialects[] = {d1, d2, d3};
  const std::function<void(TvxParser&)> readers[] = {
      [](TvxParser& p) { p.SkipSpaces(); },  [](TvxParser& p) { p.GetEOL(); },
      [](TvxParser& p) { p.Ident(); },       [](TvxParser& p) { p.GetIdent(); },
      [](TvxParser& p) { p.GetChar(); },     [](TvxParser& p) { p.GetString(); },
      [](TvxParser& p) { p.GetNumber(); },   [](TvxParser& p) { p.GetFRString(); },
      [](TvxParser& p) { p.GetXYPosition(); },
  };
  int calls = 0;
  for (const Dialect& d : dialects)
    for (auto text : texts)
      for (int start = 1; start <= static_cast<int>(text.size()) + 1; ++start)
        for (const auto& read : readers) {
          TvxParser p;
          Apply(p, d);
          p.SetText(String(text));
          p.SetPosition(start);
          // repeated calls must come to rest at the sentinel, not beyond it
          for (int i = 0; i < 4; ++i) {
            read(p);
            ++calls;
            ASSERT_GE(p.Position(), 1);
            ASSERT_LE(p.Position(), p.Size() + 1) << u8(text) << " from " << start;
          }
        }
  EXPECT_GT(calls, 1000);
}

// A grammar-like scan of a small program: the token sequence and the position
// text of each token.
TEST(Lexer, ScansAProgram) {
  TvxParser p;
  for (const char16_t* k : {u"begin", u"end", u"var", u"program"}) p.AddKeyword(k);
  p.SetText(u"program Тест; { demo }\r\nvar x: Integer;\r\nbegin\r\n  x := $1F + 2.5e1; // set\r\n"
            u"  ShowMessage('x='#9'done')\r\nend.");
  std::vector<std::string> tokens;
  for (;;) {
    p.SkipSpaces();
    String pos = p.GetXYPosition();
    String t;
    if (!(t = p.GetWord()).empty()) {
      tokens.push_back((p.IsKeyWord(t.view()) ? "K:" : "I:") + u8(t));
    } else if (!(t = p.GetNumber()).empty()) {
      tokens.push_back("N:" + u8(t));
    } else if (!(t = p.GetString()).empty()) {
      tokens.push_back("S:" + u8(t));
    } else if (!(t = p.GetChar()).empty()) {
      tokens.push_back("C:" + u8(t));
    } else {
      break;
    }
    tokens.back() += "@" + u8(pos);
  }
  EXPECT_EQ(p.Position(), p.Size() + 1);
  std::vector<std::string> expected = {
      "K:program@1:1", "I:Тест@1:9",  "C:;@1:13",    "K:var@2:1",     "I:x@2:5",       "C::@2:6",
      "I:Integer@2:8", "C:;@2:15",    "K:begin@3:1", "I:x@4:3",       "C::@4:5",       "C:=@4:6",
      "N:$1F@4:8",     "C:+@4:12",    "N:2.5e1@4:14", "C:;@4:19",     "I:ShowMessage@5:3", "C:(@5:14",
      "S:'x=\tdone'@5:15", "C:)@5:27", "K:end@6:1",   "C:.@6:4",
  };
  EXPECT_EQ(tokens, expected);
}
