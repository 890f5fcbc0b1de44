// vx_iparser: the character-level scanner of the front end.
//
// TvxParser holds one source text and a current position. It produces no token
// stream: the grammar interpreter asks, one request at a time, whether an
// identifier, a number, a string or a punctuation character stands at the
// position. A reader that recognises its token advances past it and returns its
// text; one that does not returns an empty text. Backtracking is the caller's
// business: it saves Position() and puts it back with SetPosition.
//
// Every setting that differs between script dialects (comment delimiters, string
// quote, hexadecimal prefix, identifier characters, keywords, case sensitivity,
// line-end handling) is a field, filled from a grammar's parser section after
// Clear. The scanner also turns positions into the "line:column" position text
// that error messages and the intermediate program carry, and back.
//
// Positions are 1-based: position 1 is the first character and FSize + 1 holds a
// NUL sentinel. Any position from 1 to FSize + 1 can be read, and no reader ever
// moves past FSize + 1: every scan stops on the sentinel because code 0 is never
// an identifier character, digit, quote, punctuation or line end, and white space
// skipping is bounded by FSize.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/vx_string.h"
#include "rtl/vx_types.h"
#include "rtl/vx_unicode.h"

namespace vx {

// A set of character codes 0..255; a character is looked up by the low 8 bits of
// its code.
struct TvxCharSet {
  std::uint64_t Bits[4] = {};

  bool Contains(unsigned c) const noexcept { return (Bits[(c >> 6) & 3] >> (c & 63)) & 1u; }
  void Include(unsigned c) noexcept { Bits[(c >> 6) & 3] |= std::uint64_t(1) << (c & 63); }
  void Exclude(unsigned c) noexcept { Bits[(c >> 6) & 3] &= ~(std::uint64_t(1) << (c & 63)); }
  void Include(unsigned from, unsigned to) noexcept {
    for (unsigned c = from; c <= to && c < 256; ++c) Include(c);
  }
  void Clear() noexcept { Bits[0] = Bits[1] = Bits[2] = Bits[3] = 0; }
  friend bool operator==(const TvxCharSet&, const TvxCharSet&) = default;
};

class TvxParser {
public:
  TvxParser();
  TvxParser(const TvxParser&) = delete;
  TvxParser& operator=(const TvxParser&) = delete;

  // Resets the language settings to their defaults: no keywords, "//" line
  // comments, "{,}" and "(*,*)" block comments, "$" hexadecimal prefix, the
  // identifier set 0-9 A-Z _ a-z, "'" quotes without backslash escapes, no
  // line-continuation character, line ends skipped, white space skipped by the
  // readers. Case sensitivity, the second line-comment opener, the text and the
  // positions are left alone.
  void Clear();

  // ---- Text and positions -------------------------------------------------

  // Stores Value plus the NUL sentinel, puts both positions on 1 and rebuilds the
  // line table (when UseY is on; otherwise the whole text counts as line 1).
  void SetText(const String& Value);
  // The stored text including the trailing NUL sentinel.
  const String& Text() const noexcept { return FText; }
  // Length of the text without the sentinel.
  int Size() const noexcept { return FSize; }
  // Lets the text go and keeps the line table: the text reads as empty from
  // position 1, and GetPlainPosition answers as it did for the text.
  void ReleaseText() noexcept;

  int Position() const noexcept { return FPosition; }
  // Sets the current position and the token start. A value outside 1..Size()+1
  // is clamped into that range, so no later read can leave the text.
  void SetPosition(int Value) noexcept {
    // Backtracking puts the position back millions of times: inline.
    Value = Value < 1 ? 1 : Value > FSize + 1 ? FSize + 1 : Value;
    FPosition = Value;
    FLastPosition = Value;
  }
  // Start of the current token: the position after the last white-space skip, or
  // the one last given to SetPosition.
  int LastPosition() const noexcept { return FLastPosition; }

  // The position text "line:column" of the current position, both 1-based.
  String GetXYPosition() const;
  // The plain position of a column (X) and line (Y), or -1 when Y names no line.
  int GetPlainPosition(const TPoint& Point) const noexcept;
  // Line table: entry 0 is 0, entry k the position of the k-th line feed.
  const std::vector<int>& Lines() const noexcept { return FYList; }

  // ---- Token readers ------------------------------------------------------

  // Moves past white space, line continuations and comments, then sets the token
  // start to the current position.
  void SkipSpaces() {
    // Readers skip again where the last skip ended, many times over: inline.
    if (FPosition == FSkipEnd) {
      FLastPosition = FPosition;
      return;
    }
    // Backtracking skips again from where it skipped before.
    const TvxSkipMemo& memo = FSkipMemo[FPosition & (kSkipMemoSize - 1)];
    if (memo.From == FPosition) {
      FPosition = FLastPosition = FSkipEnd = memo.To;
      return;
    }
    SkipSpacesFrom();
  }
  // Skips white space, then consumes one run of line-feed and carriage-return
  // characters; false (and no further move) when none stands there.
  bool GetEOL();
  // An identifier, keywords included: a first character from the identifier set
  // that is not a digit, or any code of 127 and above, then more of the same.
  String Ident();
  String GetWord() { return Ident(); }
  // As Ident, but empty when the word is a keyword. The position then stays
  // after the word; the caller restores it.
  String GetIdent();
  bool IsKeyWord(std::u16string_view s) const {
    // Most words asked about are no keyword and fail the test on the keys'
    // lengths and first letters, or were asked about last; once the keys are
    // those of the case locale in force, those answers are given inline.
    if (!FCaseSensitive && FKeywordAsciiFold && s.size() < kKeyShort && !s.empty() &&
        FKeywordLocaleSerial == vxCaseLocaleSerial()) {
      char16_t seen = 0;
      for (char16_t c : s) seen |= c;
      if (seen < 128) {
        if (!(FKeywordStarts[s.size()] & KeyStartBit(s[0]))) return false;
        if (s.data() == FKeyMemoAt && s.size() == FKeyMemoSize) return FKeyMemoIs;
      }
    }
    return IsKeyWordOf(s);
  }
  // One printable ASCII character that is neither a letter nor a digit. Never
  // skips white space.
  String GetChar();
  // The same readers without making a String, for the grammar interpreter's
  // many tries: the views point into Text(); GetCharCode gives 0 for no
  // character; NumberView keeps the hexadecimal prefix as written.
  std::u16string_view IdentView();
  char16_t GetCharCode() noexcept;
  std::u16string_view NumberView();
  // Appends the position text of the current position (see GetXYPosition).
  void AppendXYPosition(std::u16string& Out) const;
  // The line and column of the current position, as that text gives them.
  void XYPosition(int& Line, int& Column) const;
  // One string made of touching quoted pieces and #nnn pieces, returned as "'" +
  // value + "'" (quotes inside the value are not doubled again). Raises
  // EConvertError for a #nnn or \x numeral beyond the 32-bit integer range.
  String GetString();
  // An unsigned integer or real as written, with the hexadecimal prefix turned
  // into "$".
  String GetNumber();
  // With the position just after an opening "<": the raw text up to the matching
  // closing bracket; the position is left on that bracket.
  String GetFRString();

  // Building blocks of GetNumber and GetString. Each advances past what it
  // recognised and returns true, or returns false with the position unchanged.
  bool DoDigitSequence();
  bool DoHexDigitSequence();
  bool DoUnsignedInteger();
  bool DoUnsignedReal();
  bool DoScaleFactor();

  // ---- Keywords -----------------------------------------------------------

  // The keywords in sorted order (by AnsiCompareText), as added.
  const std::vector<String>& Keywords() const noexcept { return FKeywords; }
  // Adds a keyword in sorted place; a word already present (ignoring case) is
  // not added twice.
  void AddKeyword(const String& Word);
  void ClearKeywords();
  // Replaces the keywords by those of From, with its upper-case keys, so a
  // language's set is sorted and upper-cased once rather than per translation.
  void AssignKeywords(const TvxParser& From);
  // Takes every language setting of From (keywords, comment delimiters, quotes,
  // identifier set, line-end and white-space handling, case sensitivity); the
  // text, the positions and UseY stay. A grammar's settings are applied once to
  // a parser kept with the grammar, and each translation copies them from there.
  void AssignSettings(const TvxParser& From);

  // ---- Settings -----------------------------------------------------------

  bool CaseSensitive() const noexcept { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) noexcept { FCaseSensitive = Value; }

  // "opener,closer" in comma-text form (blanks also separate, double quotes
  // group); the parts are available split.
  const String& CommentBlock1() const noexcept { return FCommentBlock1; }
  void SetCommentBlock1(const String& Value);
  const String& CommentBlock2() const noexcept { return FCommentBlock2; }
  void SetCommentBlock2(const String& Value);
  const String& CommentBlock11() const noexcept { return FCommentBlock11; }
  const String& CommentBlock12() const noexcept { return FCommentBlock12; }
  const String& CommentBlock21() const noexcept { return FCommentBlock21; }
  const String& CommentBlock22() const noexcept { return FCommentBlock22; }

  const String& CommentLine1() const noexcept { return FCommentLine1; }
  void SetCommentLine1(const String& Value) { FCommentLine1 = Value; ForgetSkips(); }
  const String& CommentLine2() const noexcept { return FCommentLine2; }
  void SetCommentLine2(const String& Value) { FCommentLine2 = Value; ForgetSkips(); }

  // An empty prefix means the dialect has no hexadecimal numbers.
  const String& HexSequence() const noexcept { return FHexSequence; }
  void SetHexSequence(const String& Value) { FHexSequence = Value; }

  // Only codes below 127 are affected in practice: every code from 127 up is an
  // identifier character anyway. Code 0 is never a member (it is the sentinel).
  const TvxCharSet& IdentifierCharset() const noexcept { return FIdentifierCharset; }
  void SetIdentifierCharset(const TvxCharSet& Value) noexcept;
  // The identifier set becomes exactly the low 8 bits of the codes of s.
  void ConstructCharset(std::u16string_view s) noexcept;

  // The first character is the line-continuation character; empty means none.
  const String& SkiPChar() const noexcept { return FSkiPChar; }
  void SetSkiPChar(const String& Value);
  // False: carriage returns are significant (GetEOL finds them).
  bool SkipEOL() const noexcept { return FSkipEOL; }
  void SetSkipEOL(bool Value) noexcept { FSkipEOL = Value; ForgetSkips(); }
  bool SkipSpace() const noexcept { return FSkipSpace; }
  void SetSkipSpace(bool Value) noexcept { FSkipSpace = Value; }
  // The first character is the string quote; empty means no quoted strings.
  const String& StringQuotes() const noexcept { return FStringQuotes; }
  void SetStringQuotes(const String& Value);
  // True: strings use backslash escapes (\n \r \xHH, \ + any) and a doubled
  // quote ends the string instead of standing for one quote.
  bool SpecStrChar() const noexcept { return FSpecStrChar; }
  void SetSpecStrChar(bool Value) noexcept { FSpecStrChar = Value; }
  bool UseY() const noexcept { return FUseY; }
  void SetUseY(bool Value) noexcept { FUseY = Value; }

private:
  // The character at a 1-based position; valid for 1..FSize + 1.
  char16_t Ch(int p) const noexcept { return FChars[p - 1]; }
  // True when s is not empty and the text proper (never the sentinel) holds it
  // at position p.
  bool TextAt(int p, std::u16string_view s) const noexcept;
  bool IsIdentChar(char16_t c) const noexcept { return c >= 127 || FIdentifierCharset.Contains(c); }
  bool IsWhite(char16_t c) const noexcept { return c <= 32 && (c != 13 || FSkipEOL); }
  void SkipWhite() noexcept;
  String Slice(int from, int to) const { return String(std::u16string_view(FChars + from - 1, to - from)); }
  bool DoQuotedString(String& Value);
  bool DoControlString(String& Value);
  static void SplitCommentBlock(const String& Value, String& Opener, String& Closer);
  struct TvxDefaults;
  const std::vector<String>& KeywordKeys() const;

  String FText;                  // source + NUL sentinel
  const char16_t* FChars = u"";  // FText's buffer: position p is FChars[p - 1]
  int FSize = 0;
  int FPosition = 1;
  int FLastPosition = 1;
  // Where the last white-space skip ended (0: unknown). A skip from there finds
  // nothing more, so the grammar's many retries at one position skip once. Only
  // a new text or a change of the skipping settings makes it stale.
  int FSkipEnd = 0;
  // Skips made from other positions: where a skip from From ended, one entry
  // per low bits of From. Backtracking returns to the start of an element,
  // which often lies before white space (indentation, line ends, comments)
  // already skipped once; the answer is the same as long as the text and the
  // skipping settings are.
  struct TvxSkipMemo {
    int From = 0;
    int To = 0;
  };
  static constexpr int kSkipMemoSize = 64;
  TvxSkipMemo FSkipMemo[kSkipMemoSize];
  // Every remembered skip is stale (a new text or new skipping settings).
  void SkipSpacesFrom();
  void ForgetSkips() noexcept {
    FSkipEnd = 0;
    for (TvxSkipMemo& m : FSkipMemo) m = TvxSkipMemo();
    FSkipStartsKnown = false;
  }
  // The ASCII characters at which a skip can move: white space, the
  // continuation character and the first characters of the comment openers
  // (made again after the skipping settings change). Anywhere else a skip
  // stays where it is.
  std::uint64_t FSkipStarts[2] = {};
  bool FSkipStartsKnown = false;
  void MakeSkipStarts() noexcept;
  std::vector<int> FYList{0};
  mutable std::size_t FYHint = 1;  // the line of the last position made into text
  bool FUseY = true;

  std::vector<String> FKeywords;              // sorted by AnsiCompareText
  mutable std::vector<String> FKeywordKeys;   // AnsiUpperCase of the keywords, sorted ordinally
  mutable std::string FKeywordLocale;         // the case locale the keys were made under
  mutable std::uint64_t FKeywordLocaleSerial = 0;  // the setting of it last compared with
  mutable bool FKeywordAsciiFold = true;      // ASCII words upper-case by ASCII rules there
  // By key length (63: 63 or more), the first characters of the keys of that
  // length: bit c - 'A' for a letter, bit 31 for any other (see KeyStartBit).
  mutable std::array<std::uint32_t, 64> FKeywordStarts{};
  // A word's first character, either case, as a bit of FKeywordStarts.
  static std::uint32_t KeyStartBit(char16_t c) noexcept {
    const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    return std::uint32_t(1) << (upper >= u'A' && upper <= u'Z' ? upper - u'A' : 31);
  }
  // The words IsKeyWord looks at in the keys' own table (longer ones are
  // upper-cased on the heap).
  static constexpr std::size_t kKeyShort = 48;
  bool IsKeyWordOf(std::u16string_view s) const;
  void AddKeyStart(std::u16string_view Key) const noexcept;
  // The keys by a hash of their code units: open addressing, a power of two
  // in size and at most half full, each entry a key's index plus one (0:
  // free). Made again whenever the keys change.
  mutable std::vector<std::uint16_t> FKeyTable;
  void MakeKeyTable() const;
  static std::uint32_t KeyHash(std::u16string_view Key) noexcept;
  // IsKeyWord's last answer for a word of the text (null: none): backtracking
  // asks about the same word again and again. Forgotten when the text or the
  // keys change.
  mutable const char16_t* FKeyMemoAt = nullptr;
  mutable std::size_t FKeyMemoSize = 0;
  mutable bool FKeyMemoIs = false;
  bool FCaseSensitive = false;

  String FCommentLine1, FCommentLine2;
  String FCommentBlock1, FCommentBlock2;
  String FCommentBlock11, FCommentBlock12, FCommentBlock21, FCommentBlock22;
  String FHexSequence;
  TvxCharSet FIdentifierCharset;
  String FStringQuotes;
  char16_t FQuote = 0;     // first character of FStringQuotes, 0 for none
  bool FSpecStrChar = false;
  String FSkiPChar;
  char16_t FContinuation = 0;  // first character of FSkiPChar, 0 for none
  bool FSkipEOL = true;
  bool FSkipSpace = true;
};

}  // namespace vx
