// The scanner: settings, white space and comments, token readers, positions.
//
// The readers run on every compile, for every grammar element tried, so they are
// written to be cheap: characters are read straight from the text buffer, the
// identifier test is one bit lookup, and no reader allocates per character.
// Every loop is bounded by the NUL sentinel at FSize + 1 (see vx_iparser.h).
#include "frontend/vx_iparser.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool IsLineEnd(char16_t c) { return c == 10 || c == 13; }

// The characters a string piece cannot contain: every control character but tab.
bool EndsStringPiece(char16_t c) { return c < 32 && c != 9; }

// The value of a numeral as a 32-bit integer, or EConvertError naming the
// numeral as written when it does not fit.
std::int32_t NumeralValue(std::u16string_view digits, int base, std::u16string_view written) {
  std::int64_t v = 0;
  for (char16_t c : digits) {
    v = v * base + HexValue(c);
    if (v > std::numeric_limits<std::int32_t>::max()) {
      String msg(u"'");
      msg.append(written).append(u"' is not a valid integer value");
      throw EConvertError(msg);
    }
  }
  return static_cast<std::int32_t>(v);
}

// A comma text split into items: commas and blanks (codes 1..32) separate items,
// a double-quoted item may hold blanks and commas ("" stands for one quote), and
// a trailing comma adds an empty item. A NUL ends the text.
std::vector<String> CommaTextItems(std::u16string_view s) {
  std::vector<String> items;
  std::size_t i = 0;
  auto at = [&](std::size_t k) -> char16_t { return k < s.size() ? s[k] : u'\0'; };
  auto blank = [&](std::size_t k) { return at(k) >= 1 && at(k) <= u' '; };
  while (blank(i)) ++i;
  while (at(i) != 0) {
    String item;
    if (at(i) == u'"') {
      ++i;
      while (at(i) != 0) {
        if (at(i) == u'"') {
          if (at(i + 1) != u'"') { ++i; break; }
          ++i;
        }
        item.append(at(i));
        ++i;
      }
    } else {
      std::size_t b = i;
      while (at(i) > u' ' && at(i) != u',') ++i;
      item = String(s.substr(b, i - b));
    }
    items.push_back(item);
    while (blank(i)) ++i;
    if (at(i) == u',') {
      if (at(i + 1) == 0) items.emplace_back();
      do ++i; while (blank(i));
    }
  }
  return items;
}

}  // namespace

// Most probes fail on the first character, so that one is compared inline.
inline bool TvxParser::TextAt(int p, std::u16string_view s) const noexcept {
  if (s.empty() || FChars[p - 1] != s[0]) return false;
  if (static_cast<std::size_t>(FSize - p + 1) < s.size()) return false;
  return s.size() == 1 || std::memcmp(FChars + p, s.data() + 1, (s.size() - 1) * sizeof(char16_t)) == 0;
}

TvxParser::TvxParser() {
  SetText(String());
  Clear();
}

// The default settings, made once per thread (Strings are not shared across
// threads): every translator makes a lexer, and a fresh lexer is cleared.
struct TvxParser::TvxDefaults {
  String CommentLine1{u"//"};
  String CommentBlock1{u"{,}"}, CommentBlock11, CommentBlock12;
  String CommentBlock2{u"(*,*)"}, CommentBlock21, CommentBlock22;
  String HexSequence{u"$"};
  String StringQuotes{u"'"};
  TvxCharSet IdentifierCharset;
  TvxDefaults() {
    SplitCommentBlock(CommentBlock1, CommentBlock11, CommentBlock12);
    SplitCommentBlock(CommentBlock2, CommentBlock21, CommentBlock22);
    for (char16_t c : std::u16string_view(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"))
      IdentifierCharset.Include(c);
  }
};

void TvxParser::Clear() {
  thread_local const TvxDefaults defaults;
  ClearKeywords();
  FSpecStrChar = false;
  FCommentLine1 = defaults.CommentLine1;
  FCommentBlock1 = defaults.CommentBlock1;
  FCommentBlock11 = defaults.CommentBlock11;
  FCommentBlock12 = defaults.CommentBlock12;
  FCommentBlock2 = defaults.CommentBlock2;
  FCommentBlock21 = defaults.CommentBlock21;
  FCommentBlock22 = defaults.CommentBlock22;
  FHexSequence = defaults.HexSequence;
  FIdentifierCharset = defaults.IdentifierCharset;
  FSkiPChar.clear();
  FContinuation = 0;
  FSkipEOL = true;
  ForgetSkips();
  FStringQuotes = defaults.StringQuotes;
  FQuote = u'\'';
  FSkipSpace = true;
}

// ---- Settings ---------------------------------------------------------------

void TvxParser::SplitCommentBlock(const String& Value, String& Opener, String& Closer) {
  Opener.clear();
  Closer.clear();
  std::vector<String> items = CommaTextItems(Value.view());
  if (items.size() > 0) Opener = items[0];
  if (items.size() > 1) Closer = items[1];
}

void TvxParser::SetCommentBlock1(const String& Value) {
  ForgetSkips();
  FCommentBlock1 = Value;
  SplitCommentBlock(Value, FCommentBlock11, FCommentBlock12);
}

void TvxParser::SetCommentBlock2(const String& Value) {
  ForgetSkips();
  FCommentBlock2 = Value;
  SplitCommentBlock(Value, FCommentBlock21, FCommentBlock22);
}

void TvxParser::ConstructCharset(std::u16string_view s) noexcept {
  FIdentifierCharset.Clear();
  for (char16_t c : s) FIdentifierCharset.Include(c & 0xFF);
  // The sentinel must stay a non-identifier character, or an identifier scan
  // could run past the end of the text (a code such as U+0100 has low byte 0).
  FIdentifierCharset.Exclude(0);
}

void TvxParser::SetIdentifierCharset(const TvxCharSet& Value) noexcept {
  FIdentifierCharset = Value;
  FIdentifierCharset.Exclude(0);
}

void TvxParser::SetSkiPChar(const String& Value) {
  FSkiPChar = Value;
  ForgetSkips();
  FContinuation = Value.empty() ? 0 : Value[0];
}

void TvxParser::SetStringQuotes(const String& Value) {
  FStringQuotes = Value;
  // A NUL quote would match the sentinel; it counts as no quote at all.
  FQuote = Value.empty() ? 0 : Value[0];
}

// ---- Keywords ---------------------------------------------------------------

// The keys are the upper-case forms of the keywords, sorted ordinally: that is
// the order AnsiCompareText defines, so one upper-casing of the looked-up word
// replaces a locale-aware comparison per probe. They are rebuilt when the case
// locale changed since they were made.
void TvxParser::AddKeyStart(std::u16string_view Key) const noexcept {
  FKeywordStarts[std::min<std::size_t>(Key.size(), 63)] |= KeyStartBit(Key.empty() ? u'\0' : Key[0]);
}

const std::vector<String>& TvxParser::KeywordKeys() const {
  const std::uint64_t serial = vxCaseLocaleSerial();
  if (serial == FKeywordLocaleSerial) return FKeywordKeys;
  FKeywordLocaleSerial = serial;
  if (FKeywordLocale != vxCaseLocale()) {
    FKeywordLocale = vxCaseLocale();
    // Turkish and Azeri upper-case "i" outside ASCII; elsewhere an ASCII word's
    // upper case is its ASCII upper case.
    FKeywordAsciiFold = FKeywordLocale.rfind("tr", 0) != 0 && FKeywordLocale.rfind("az", 0) != 0;
    FKeywordKeys.clear();
    for (const String& k : FKeywords) FKeywordKeys.push_back(AnsiUpperCase(k.view()));
    std::sort(FKeywordKeys.begin(), FKeywordKeys.end());
    FKeywordStarts.fill(0);
    for (const String& k : FKeywordKeys) AddKeyStart(k.view());
    MakeKeyTable();
    FKeyMemoAt = nullptr;
  }
  return FKeywordKeys;
}

std::uint32_t TvxParser::KeyHash(std::u16string_view Key) noexcept {
  std::uint32_t h = static_cast<std::uint32_t>(Key.size());
  for (char16_t c : Key) h = h * 31 + c;
  return h ^ (h >> 7);
}

void TvxParser::MakeKeyTable() const {
  std::size_t size = 64;
  while (size < FKeywordKeys.size() * 2) size *= 2;
  FKeyTable.assign(size, 0);
  if (FKeywordKeys.size() >= 0xFFFF) {
    FKeyTable.clear();  // too many for the table: IsKeyWord searches the keys
    return;
  }
  for (std::size_t i = 0; i < FKeywordKeys.size(); ++i) {
    std::size_t k = KeyHash(FKeywordKeys[i].view()) & (size - 1);
    while (FKeyTable[k]) k = (k + 1) & (size - 1);
    FKeyTable[k] = static_cast<std::uint16_t>(i + 1);
  }
}

void TvxParser::AddKeyword(const String& Word) {
  const std::vector<String>& keys = KeywordKeys();
  String key = AnsiUpperCase(Word.view());
  auto k = std::lower_bound(keys.begin(), keys.end(), key);
  if (k != keys.end() && *k == key) return;
  FKeywordKeys.insert(k, key);
  AddKeyStart(key.view());
  MakeKeyTable();
  FKeyMemoAt = nullptr;
  auto w = std::lower_bound(FKeywords.begin(), FKeywords.end(), Word,
                            [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
  FKeywords.insert(w, Word);
}

void TvxParser::AssignKeywords(const TvxParser& From) {
  FKeywords = From.FKeywords;
  FKeywordKeys = From.FKeywordKeys;
  FKeywordLocale = From.FKeywordLocale;
  FKeywordLocaleSerial = From.FKeywordLocaleSerial;
  FKeywordAsciiFold = From.FKeywordAsciiFold;
  FKeywordStarts = From.FKeywordStarts;
  FKeyTable = From.FKeyTable;
  FKeyMemoAt = nullptr;
}

void TvxParser::AssignSettings(const TvxParser& From) {
  AssignKeywords(From);
  FCaseSensitive = From.FCaseSensitive;
  FCommentLine1 = From.FCommentLine1;
  FCommentLine2 = From.FCommentLine2;
  FCommentBlock1 = From.FCommentBlock1;
  FCommentBlock2 = From.FCommentBlock2;
  FCommentBlock11 = From.FCommentBlock11;
  FCommentBlock12 = From.FCommentBlock12;
  FCommentBlock21 = From.FCommentBlock21;
  FCommentBlock22 = From.FCommentBlock22;
  FHexSequence = From.FHexSequence;
  FIdentifierCharset = From.FIdentifierCharset;
  FStringQuotes = From.FStringQuotes;
  FQuote = From.FQuote;
  FSpecStrChar = From.FSpecStrChar;
  FSkiPChar = From.FSkiPChar;
  FContinuation = From.FContinuation;
  FSkipEOL = From.FSkipEOL;
  FSkipSpace = From.FSkipSpace;
  ForgetSkips();
}

void TvxParser::ClearKeywords() {
  FKeywords.clear();
  FKeywordKeys.clear();
  FKeywordStarts.fill(0);
  FKeyTable.clear();
  FKeyMemoAt = nullptr;
}

// Runs for every identifier read: an ASCII word is upper-cased on the stack and
// first checked against the lengths and first letters of the keywords, so the
// common case costs no allocation and usually no search at all.
bool TvxParser::IsKeyWordOf(std::u16string_view s) const {
  if (FCaseSensitive) return std::find(FKeywords.begin(), FKeywords.end(), s) != FKeywords.end();
  if (FKeywords.empty()) return false;
  const std::vector<String>& keys = KeywordKeys();
  constexpr std::size_t kShort = kKeyShort;
  if (FKeywordAsciiFold && s.size() < kShort &&
      std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 128; })) {
    if (!(FKeywordStarts[s.size()] & KeyStartBit(s.empty() ? u'\0' : s[0]))) return false;
    if (s.data() == FKeyMemoAt && s.size() == FKeyMemoSize) return FKeyMemoIs;
    char16_t buf[kShort];
    for (std::size_t i = 0; i < s.size(); ++i)
      buf[i] = (s[i] >= u'a' && s[i] <= u'z') ? static_cast<char16_t>(s[i] - 32) : s[i];
    std::u16string_view key(buf, s.size());
    bool is = false;
    if (!FKeyTable.empty()) {
      const std::size_t mask = FKeyTable.size() - 1;
      for (std::size_t k = KeyHash(key) & mask; FKeyTable[k]; k = (k + 1) & mask)
        if (keys[FKeyTable[k] - 1u].view() == key) {
          is = true;
          break;
        }
    } else {
      auto it = std::lower_bound(keys.begin(), keys.end(), key,
                                 [](const String& a, std::u16string_view b) { return a.view() < b; });
      is = it != keys.end() && it->view() == key;
    }
    // Only a word inside the text, which stays as it is until SetText.
    if (!s.empty() && s.data() >= FChars && s.data() + s.size() <= FChars + FSize) {
      FKeyMemoAt = s.data();
      FKeyMemoSize = s.size();
      FKeyMemoIs = is;
    }
    return is;
  }
  return std::binary_search(keys.begin(), keys.end(), AnsiUpperCase(s));
}

// ---- Text and positions -----------------------------------------------------

void TvxParser::SetText(const String& Value) {
  String t;
  t.reserve(Value.size() + 1);
  t.append(Value.view());
  t.append(u'\0');
  FText = std::move(t);
  FChars = FText.data();
  FKeyMemoAt = nullptr;
  FSize = static_cast<int>(Value.size());
  FPosition = 1;
  FLastPosition = 1;
  ForgetSkips();
  FYList.assign(1, 0);
  FYHint = 1;
  // Without the line table the whole text is line 1; a table left over from an
  // earlier text would give positions that belong to nothing here.
  if (FUseY) {
    // Four characters at a time: a word none of whose characters is a line
    // feed is passed over at once (the test may also flag a character just
    // above a line feed, so a flagged word is looked at one by one).
    constexpr std::uint64_t kOnes = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
    const auto n = static_cast<std::size_t>(FSize);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      std::uint64_t w;
      std::memcpy(&w, FChars + i, sizeof w);
      const std::uint64_t x = w ^ (kOnes * 10);
      if (((x - kOnes) & ~x & kHigh) == 0) continue;
      for (std::size_t k = i; k < i + 4; ++k)
        if (FChars[k] == 10) FYList.push_back(static_cast<int>(k + 1));
    }
    for (; i < n; ++i)
      if (FChars[i] == 10) FYList.push_back(static_cast<int>(i + 1));
  }
}

void TvxParser::AppendXYPosition(std::u16string& Out) const {
  int line, col;
  XYPosition(line, col);
  char16_t buf[24];
  char16_t* end = buf + 24;
  char16_t* p = end;
  auto put = [&](int v) {
    do { *--p = static_cast<char16_t>(u'0' + v % 10); v /= 10; } while (v);
  };
  put(col);
  *--p = u':';
  put(line);
  Out.append(p, end);
}

void TvxParser::XYPosition(int& Line, int& Column) const {
  // The number of line-table entries below the position is its line: a line feed
  // belongs to the line it ends.
  // Positions are asked for in source order mostly, so the line of the last
  // answer, or the one after it, is tried before a search of the table.
  const std::size_t n = FYList.size();
  auto onLine = [&](std::size_t y) {
    return y >= 1 && y <= n && FYList[y - 1] < FPosition && (y == n || FYList[y] >= FPosition);
  };
  std::size_t y = FYHint;
  if (!onLine(y) && !onLine(++y))
    y = static_cast<std::size_t>(std::lower_bound(FYList.begin(), FYList.end(), FPosition) - FYList.begin());
  FYHint = y;
  Line = static_cast<int>(y);
  Column = FPosition - FYList[static_cast<std::size_t>(Line) - 1];
}

String TvxParser::GetXYPosition() const {
  std::u16string r;
  AppendXYPosition(r);
  return String(r);
}

void TvxParser::ReleaseText() noexcept {
  FText = String();
  FChars = u"";
  FKeyMemoAt = nullptr;
  FSize = 0;
  FPosition = 1;
  FLastPosition = 1;
  ForgetSkips();
}

int TvxParser::GetPlainPosition(const TPoint& Point) const noexcept {
  std::int64_t y = std::int64_t(Point.Y) - 1;
  if (y < 0 || y >= static_cast<std::int64_t>(FYList.size())) return -1;
  std::int64_t r = FYList[static_cast<std::size_t>(y)] + std::int64_t(Point.X);
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(r);
}

// ---- White space and comments -----------------------------------------------

void TvxParser::SkipWhite() noexcept {
  int p = FPosition;
  while (p <= FSize && IsWhite(Ch(p))) ++p;
  FPosition = p;
}

// White space, then a continuation character, a line comment or a block comment,
// each followed by another skip: written as a loop, so a text of many thousand
// comments or continuation characters needs no deeper stack than one.
void TvxParser::MakeSkipStarts() noexcept {
  FSkipStarts[0] = FSkipStarts[1] = 0;
  auto add = [this](char16_t c) {
    if (c < 128) FSkipStarts[c >> 6] |= std::uint64_t(1) << (c & 63);
    else FSkipStarts[0] = FSkipStarts[1] = ~std::uint64_t(0);  // not told in ASCII: every skip looks
  };
  for (char16_t c = 0; c <= 32; ++c)
    if (IsWhite(c)) add(c);
  if (FContinuation != 0) add(FContinuation);
  for (const String* opener : {&FCommentLine1, &FCommentLine2})
    if (!opener->empty()) add((*opener)[0]);
  if (!FCommentBlock1.empty() && !FCommentBlock11.empty()) add(FCommentBlock11[0]);
  if (!FCommentBlock2.empty() && !FCommentBlock21.empty()) add(FCommentBlock21[0]);
  FSkipStartsKnown = true;
}

// A skip from a position that SkipSpaces found neither where the last skip
// ended nor among the remembered ones.
void TvxParser::SkipSpacesFrom() {
  TvxSkipMemo& memo = FSkipMemo[FPosition & (kSkipMemoSize - 1)];
  const int from = FPosition;
  // Most skips start at a token: nothing to skip there.
  if (!FSkipStartsKnown) MakeSkipStarts();
  const char16_t first = Ch(from);
  if (first < 128 && !((FSkipStarts[first >> 6] >> (first & 63)) & 1u)) {
    FLastPosition = from;
    FSkipEnd = from;
    memo = TvxSkipMemo{from, from};
    return;
  }
  // A continuation character consumes the line-end run that follows it once the
  // skip after it is done; one pending run per continuation character read.
  int pendingEol = 0;
  for (;;) {
    SkipWhite();
    int p = FPosition;
    // What follows white space mostly starts a token: no continuation or
    // comment can start there.
    const char16_t next = Ch(p);
    if (pendingEol == 0 && next < 128 && !((FSkipStarts[next >> 6] >> (next & 63)) & 1u)) break;
    if (p <= FSize && FContinuation != 0 && Ch(p) == FContinuation) {
      FPosition = p + 1;
      ++pendingEol;
      continue;
    }
    // A comment opener on the very last character is not looked for.
    if (p < FSize) {
      if (TextAt(p, FCommentLine1) || TextAt(p, FCommentLine2)) {
        // With significant line ends, a comment after code on its line leaves the
        // carriage return to end the statement; a comment that starts a line is
        // swallowed with its line end.
        bool keepReturn = p > 1 && Ch(p - 1) != 10 && !FSkipEOL;
        while (p <= FSize) {
          char16_t c = Ch(p);
          if (c == 10 || (c == 13 && keepReturn)) break;
          ++p;
        }
        FPosition = p;
        continue;
      }
      const String* closer = nullptr;
      int openLen = 0;
      if (!FCommentBlock1.empty() && TextAt(p, FCommentBlock11)) {
        closer = &FCommentBlock12;
        openLen = static_cast<int>(FCommentBlock11.size());
      } else if (!FCommentBlock2.empty() && TextAt(p, FCommentBlock21)) {
        closer = &FCommentBlock22;
        openLen = static_cast<int>(FCommentBlock21.size());
      }
      if (closer) {
        // Block comments do not nest; an unterminated one ends on the sentinel.
        p += openLen;
        if (!closer->empty()) {
          while (p <= FSize && !TextAt(p, closer->view())) ++p;
          p = std::min(p + static_cast<int>(closer->size()), FSize + 1);
        }
        FPosition = p;
        continue;
      }
    }
    if (pendingEol > 0) {
      --pendingEol;
      while (IsLineEnd(Ch(p))) ++p;
      FPosition = p;
      continue;
    }
    break;
  }
  FLastPosition = FPosition;
  FSkipEnd = FPosition;
  memo = TvxSkipMemo{from, FPosition};
}

bool TvxParser::GetEOL() {
  SkipSpaces();
  int p = FPosition;
  if (!IsLineEnd(Ch(p))) return false;
  while (IsLineEnd(Ch(p))) ++p;
  FPosition = p;
  return true;
}

// ---- Identifiers, keywords and punctuation ----------------------------------

std::u16string_view TvxParser::IdentView() {
  if (FSkipSpace) SkipSpaces();
  // The token starts here; when white space is not skipped this is still the
  // start of the word, not the stale start of an earlier token.
  const int start = FPosition;
  char16_t c = Ch(start);
  if (!(c >= 127 || (FIdentifierCharset.Contains(c) && !IsDigit(c)))) return {};
  int p = start + 1;
  while (IsIdentChar(Ch(p))) ++p;
  FPosition = p;
  return std::u16string_view(FChars + start - 1, p - start);
}

String TvxParser::Ident() { return String(IdentView()); }

String TvxParser::GetIdent() {
  String s = Ident();
  if (!s.empty() && IsKeyWord(s.view())) return String();
  return s;
}

char16_t TvxParser::GetCharCode() noexcept {
  char16_t c = Ch(FPosition);
  if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126)) {
    ++FPosition;
    return c;
  }
  return 0;
}

String TvxParser::GetChar() {
  char16_t c = GetCharCode();
  return c ? String(1, c) : String();
}

// ---- Strings ----------------------------------------------------------------

// One quoted piece at the position, its value appended to Value. A piece that
// meets a control character other than tab (a line end, the sentinel) before its
// closing quote fails: Value and the position are left as they were.
bool TvxParser::DoQuotedString(String& Value) {
  const char16_t q = FQuote;
  int p = FPosition;
  if (q == 0 || Ch(p) != q) return false;
  const std::size_t mark = Value.size();
  bool closed = false;
  for (;;) {
    char16_t c = Ch(++p);
    if (FSpecStrChar && c == u'\\') {
      char16_t e = Ch(++p);
      char16_t lower = (e >= u'A' && e <= u'Z') ? static_cast<char16_t>(e + 32) : e;
      if (lower == u'n') {
        Value.append(char16_t(10));
      } else if (lower == u'r') {
        Value.append(char16_t(13));
      } else if (lower == u'x') {
        int d = p + 1;
        while (HexValue(Ch(d)) >= 0) ++d;
        if (d > p + 1) {
          std::u16string_view digits(FChars + p, d - p - 1);
          String written(u"$");
          written.append(digits);
          std::int32_t v = NumeralValue(digits, 16, written);
          Value.append(static_cast<char16_t>(v & 0xFFFF));
        }
        p = d - 1;
      } else {
        Value.append(e);
      }
    } else if (c == q) {
      if (FSpecStrChar || Ch(p + 1) != q) {
        closed = true;
        break;
      }
      Value.append(q);
      ++p;
    } else {
      // A run of ordinary characters goes in with one append.
      int e = p;
      for (;;) {
        char16_t n = Ch(e + 1);
        if (n == q || EndsStringPiece(n) || (FSpecStrChar && n == u'\\')) break;
        ++e;
      }
      Value.append(std::u16string_view(FChars + p - 1, e - p + 1));
      p = e;
    }
    if (EndsStringPiece(Ch(p))) break;
  }
  if (!closed) {
    Value.resize(mark);
    return false;
  }
  FPosition = p + 1;
  return true;
}

// One "#nnn" or "#$hh" piece at the position: the character with that code
// (taken as a 16-bit code). The numeral must follow the "#" directly.
bool TvxParser::DoControlString(String& Value) {
  const int start = FPosition;
  if (Ch(start) != u'#') return false;
  FPosition = start + 1;
  if (!DoUnsignedInteger()) {
    FPosition = start;
    return false;
  }
  std::u16string_view written(FChars + start, FPosition - start - 1);
  std::int32_t v;
  if (!FHexSequence.empty() && TextAt(start + 1, FHexSequence.view()))
    v = NumeralValue(written.substr(FHexSequence.size()), 16, written);
  else
    v = NumeralValue(written, 10, written);
  Value.append(static_cast<char16_t>(v & 0xFFFF));
  return true;
}

String TvxParser::GetString() {
  if (FSkipSpace) SkipSpaces();
  String r(u"'");
  bool any = false;
  while (DoQuotedString(r) || DoControlString(r)) any = true;
  if (!any) return String();
  r.append(u'\'');
  return r;
}

// ---- Numbers ----------------------------------------------------------------

bool TvxParser::DoDigitSequence() {
  int p = FPosition;
  if (!IsDigit(Ch(p))) return false;
  while (IsDigit(Ch(p))) ++p;
  FPosition = p;
  return true;
}

bool TvxParser::DoHexDigitSequence() {
  int p = FPosition;
  if (HexValue(Ch(p)) < 0) return false;
  while (HexValue(Ch(p)) >= 0) ++p;
  FPosition = p;
  return true;
}

// A hexadecimal prefix commits to hexadecimal digits: "$" alone is no number.
bool TvxParser::DoUnsignedInteger() {
  const int start = FPosition;
  if (TextAt(start, FHexSequence.view())) {
    FPosition = start + static_cast<int>(FHexSequence.size());
    if (DoHexDigitSequence()) return true;
    FPosition = start;
    return false;
  }
  return DoDigitSequence();
}

bool TvxParser::DoScaleFactor() {
  const int start = FPosition;
  char16_t c = Ch(start);
  if (c != u'E' && c != u'e') return false;
  int p = start + 1;
  if (Ch(p) == u'+' || Ch(p) == u'-') ++p;
  FPosition = p;
  if (DoDigitSequence()) return true;
  FPosition = start;
  return false;
}

// A dot must be followed by digits, so "1..5" and "1." hold no real.
bool TvxParser::DoUnsignedReal() {
  const int start = FPosition;
  if (!DoUnsignedInteger()) return false;
  if (Ch(FPosition) == u'.') {
    ++FPosition;
    if (!DoDigitSequence()) {
      FPosition = start;
      return false;
    }
  }
  DoScaleFactor();
  return true;
}

std::u16string_view TvxParser::NumberView() {
  if (FSkipSpace) SkipSpaces();
  const int start = FPosition;
  if (!DoUnsignedReal() && !DoUnsignedInteger()) return {};
  return std::u16string_view(FChars + start - 1, FPosition - start);
}

String TvxParser::GetNumber() {
  String r(NumberView());
  if (r.empty()) return r;
  // Later stages know "$" as the only hexadecimal prefix.
  if (!FHexSequence.empty() && FHexSequence != u"$") {
    String out;
    std::u16string_view v = r.view(), pre = FHexSequence.view();
    std::size_t i = 0;
    for (std::size_t k; (k = v.find(pre, i)) != std::u16string_view::npos; i = k + pre.size()) {
      out.append(v.substr(i, k - i));
      out.append(u'$');
    }
    if (i == 0) return r;
    out.append(v.substr(i));
    return out;
  }
  return r;
}

// ---- Bracketed text ---------------------------------------------------------

// Brackets inside single or double quotes do not count; "<" and "[" nest alike.
String TvxParser::GetFRString() {
  const int start = FPosition;
  int p = start;
  int depth = 1;
  bool outSingle = true, outDouble = true;
  while (p <= FSize) {
    char16_t c = Ch(p);
    if (outSingle && outDouble) {
      if (c == u'<' || c == u'[') {
        ++depth;
      } else if (c == u'>' || c == u']') {
        if (--depth == 0) break;
      }
    }
    if (c == u'"' && outSingle) outDouble = !outDouble;
    if (c == u'\'' && outDouble) outSingle = !outSingle;
    ++p;
  }
  FPosition = p;
  return Slice(start, p);
}

}  // namespace vx
