// Translation: source text to intermediate program, driven by a grammar.
//
// The grammar is interpreted, not compiled into a parser: each grammar element is
// one step of a recursive, backtracking walk (TvxTranslation::Interpret) that asks
// the lexer for tokens at the current position and writes IL lines. The rules the
// IL depends on:
//   - an element that fails puts the lexer back where it began (structural
//     elements aside, which only pass on what their children did);
//   - output is removed only by a failing rule that has a node attribute: what a
//     failed alternative, sequence, iteration or optional part wrote stays, inside
//     the enclosing node (so «array[10] of Integer» has its bound twice in `dim`);
//   - a leaf's position is the one just after its token, a node's the position of
//     its first token;
//   - the first error recorded wins; a loop that ends after at least one round
//     forgets the pending error when it says so (skip="1") or when the error came
//     from a loop terminator (term="1").
// Units named by a uses clause are translated by nested translators and spliced in
// where the clause stood.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/vx_iconst.h"
#include "engine/vx_iinterpreter.h"
#include "engine/vx_itools.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_ilgrammar.h"
#include "frontend/vx_iloutput.h"
#include "frontend/vx_languages.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"

namespace vx {

using TvxMark = TvxILOutput::Mark;

// A registered grammar read into a document and interpretable rules. Both are
// immutable once made and shared by every translator that selects the
// language, so a compile (an Evaluate, a unit) does not read the grammar again.
struct TvxLoadedGrammar {
  std::uint64_t Serial = 0;  // the registration it was read from
  TvxXMLDocument Document;
  const TvxXMLItem* Root = nullptr;  // the document's top element
  std::unique_ptr<TvxGrammar> Rules;
  // The parser section applied to a fresh lexer once, so that a translation
  // copies the settings instead of reading the section again. Its keywords are
  // sorted and upper-cased under the case locale they were read in (made again
  // when that locale changes).
  mutable TvxParser Settings;
  mutable std::string KeywordLocale;
  mutable bool KeywordsRead = false;
  bool SetsCommentLine2 = false;  // the section gives a second line-comment opener
  bool NoDeclarations = false;    // the section says declarations are not needed
  // The first characters of every element under the lexer settings they were
  // made for (made again when a translation's settings differ); every
  // character for an element whose walk cannot be answered for.
  mutable TvxTokenStarts FirstKey;
  mutable std::vector<TvxFirstChars> First;

  const std::vector<TvxFirstChars>& FirstFor(const TvxTokenStarts& Starts) const {
    if (First.empty() || !(FirstKey == Starts)) {
      First = Rules->SkipChars(Starts);
      FirstKey = Starts;
    }
    return First;
  }
  // Every character for every element: for a translation that walks each one.
  mutable std::vector<TvxFirstChars> Every;
  const std::vector<TvxFirstChars>& EveryFirst() const {
    if (Every.empty()) {
      TvxFirstChars all;
      all.AddAll();
      Every.assign(Rules->ElementCount(), all);
    }
    return Every;
  }
};

namespace {

void ReadSettings(TvxLoadedGrammar& G);

// Reads bytes that stay where they are (the carried grammar's constant text),
// so the document reader takes them without a copy.
class TvxBytesStream : public TStream {
public:
  explicit TvxBytesStream(std::string_view Bytes) : FBytes(Bytes) {}
  std::int64_t Read(void* Buffer, std::int64_t Count) override {
    const std::int64_t size = Size();
    if (Count < 1 || FPosition >= size) return 0;
    const std::int64_t n = std::min(Count, size - FPosition);
    std::memcpy(Buffer, FBytes.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
  }
  std::int64_t Write(const void*, std::int64_t) override { throw EWriteError(String(SWriteError)); }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override {
    std::int64_t to = Offset;
    if (Origin == soCurrent) to += FPosition;
    if (Origin == soEnd) to += Size();
    if (to < 0) throw EInOutError(String(SStreamPosition));
    FPosition = to;
    return to;
  }
  std::int64_t Size() override { return static_cast<std::int64_t>(FBytes.size()); }

private:
  std::string_view FBytes;
  std::int64_t FPosition = 0;
};

// The loaded grammar of a language, read again only when the text registered
// under its name has changed. Each thread keeps loaded grammars of its own: a
// grammar's document holds Strings, whose reference counts are not atomic, and
// the translator copies texts out of it; one grammar per thread and language
// costs a few hundred kilobytes and no lock.
std::shared_ptr<const TvxLoadedGrammar> LoadGrammar(const String& LangName) {
  thread_local std::unordered_map<String, std::shared_ptr<const TvxLoadedGrammar>> loaded;  // by upper-case name
  const std::uint64_t serial = vxLanguageSerial(LangName);
  std::shared_ptr<const TvxLoadedGrammar>& slot = loaded[AnsiUpperCase(LangName.view())];
  if (slot && slot->Serial == serial) return slot;
  auto g = std::make_shared<TvxLoadedGrammar>();
  const TvxLanguageText text = vxGetLanguageText(LangName);
  g->Serial = text.Serial;
  TvxBytesStream stream(text.Bytes());
  g->Document.LoadFromStream(&stream);
  // A grammar without these sections gets empty ones, as rules like any other
  // top-level element.
  g->Document.Root()->FindItem(u"parser")->FindItem(u"keywords");
  g->Root = g->Document.Root();
  g->Rules = std::make_unique<TvxGrammar>(g->Document.Root());
  ReadSettings(*g);
  slot = g;
  return slot;
}

const TvxXMLItem* Section(const TvxXMLItem* Item, std::u16string_view Name) {
  const int i = Item->Find(Name);
  return i < 0 ? nullptr : (*Item)[static_cast<std::size_t>(i)];
}

// Applies the settings of the parser section, in document order, to G's lexer.
// Settings switch a flag one way only (case sensitivity on, declarations off).
void ReadSettings(TvxLoadedGrammar& G) {
  TvxParser& lex = G.Settings;
  for (const TvxXMLItem* setting : Section(G.Root, u"parser")->Children()) {
    const String name = AnsiLowerCase(setting->Name().view());
    const String value = setting->GetProp(u"text");
    if (name == u"identchars")
      lex.ConstructCharset(value.view());
    else if (name == u"commentline1")
      lex.SetCommentLine1(value);
    else if (name == u"commentline2") {
      lex.SetCommentLine2(value);
      G.SetsCommentLine2 = true;
    } else if (name == u"commentblock1")
      lex.SetCommentBlock1(value);
    else if (name == u"commentblock2")
      lex.SetCommentBlock2(value);
    else if (name == u"stringquotes")
      lex.SetStringQuotes(value);
    else if (name == u"hexsequence")
      lex.SetHexSequence(value);
    else if (name == u"specstrchar") {
      if (value == u"1") lex.SetSpecStrChar(true);
    } else if (name == u"declarevars") {
      if (value == u"0") G.NoDeclarations = true;
    } else if (name == u"skipeol") {
      if (value == u"0") lex.SetSkipEOL(false);
    } else if (name == u"skipchar")
      lex.SetSkiPChar(value);
    else if (name == u"casesensitive") {
      if (value == u"1") lex.SetCaseSensitive(true);
    }
  }
}

}  // namespace

// A unit included inside another keeps a translator and its own frames on the
// stack for the whole inclusion: it counts as this many interpreter levels, so a
// chain of units that use each other in turn stops after about a hundred.
constexpr int kUnitNestingCost = 40;

// The state of one MakeILScript call: the output list, the pending error and the
// interpreter's depth.
class TvxTranslation {
public:
  explicit TvxTranslation(TvxILParser& Owner)
      : FOwner(Owner), FLex(*Owner.FParser), FCaseSensitive(Owner.FParser->CaseSensitive()),
        FDepth(Owner.FDepthBase) {
    FOut.SetArena(Owner.FArena.Get());
    // Every reader skips white space first, so the character after it is
    // where any token starts.
    // A lexer that does not skip white space, or a translation told to walk
    // everything, answers for no walk: every element may start anywhere.
    FFirst = FLex.SkipSpace() && Owner.FSkipByFirstChar ? FOwner.FLanguage->FirstFor(TokenStarts(FLex)).data()
                                                        : FOwner.FLanguage->EveryFirst().data();
  }

  bool Run(int Start);
  // Records an error that aborts the translation wherever it stands.
  void Abort(const String& Message);

  TvxILOutput FOut;
  String FErrMsg;  // the pending error; empty means none
  String FErrPos;

private:
  // One grammar element: answered at once where its walk is known (below),
  // walked otherwise. Most tries end there, so the test is made inline,
  // before any call.
  bool Interpret(const TvxGrammarElement& E) {
    bool result;
    if (Answered(E, FLex.Position(), FDepth + 1, result)) return result;
    return Walk(E);
  }
  // Where no token X tries can start at the character after white space
  // from Start, X's walk is known (see vx_ilgrammar): it fails, or matches
  // the empty text, leaving the lexer at Start and the error recording
  // FailError leaves. (The set of an element that writes output or may
  // throw holds every character: it is always walked.) True when that is so
  // and the walk, with X itself at level Depth, keeps a level clear of the
  // nesting limit: the error is recorded and Result is the walk's outcome.
  bool Answered(const TvxGrammarElement& X, int Start, int Depth, bool& Result) {
    const char16_t next = NextChar(Start);
    if (next >= 128 || FFirst[X.Index].Has(next) || Depth + X.FailDepth > vxMaxTranslateDepth) return false;
    if (X.FailError) RecordError(*X.FailError, Start);
    FLex.SetPosition(Start);
    Result = X.QuietEmpty;
    return true;
  }
  bool Walk(const TvxGrammarElement& E);
  bool DoSwitch(const TvxGrammarElement& E, int Start);
  bool DoLoop(const TvxGrammarElement& E, int Start);
  bool DoOptional(const TvxGrammarElement& E, int Start);

  // Most tries fail on the first character; that test is made inline.
  bool Matches(const TvxGrammarElement& E, std::u16string_view Token) const {
    if (Token.empty()) return false;
    if (E.Text.empty()) return true;
    // Two ASCII letters that differ ignoring ASCII case differ in every
    // locale's upper case too.
    const char16_t a = Token[0], b = E.Text[0];
    if (!FCaseSensitive && (a | b) < 128 && (a | 0x20) != (b | 0x20)) return false;
    return MatchesText(E, Token);
  }
  bool MatchesText(const TvxGrammarElement& E, std::u16string_view Token) const;
  static TvxTokenStarts TokenStarts(const TvxParser& Lex);
  // The character at which the next token starts, after white space from Pos.
  char16_t NextChar(int Pos) {
    if (Pos != FPeekPos) {
      FLex.SkipSpaces();
      FPeekChar = FLex.Text()[static_cast<std::size_t>(FLex.Position() - 1)];
      FPeekPos = Pos;
      FLex.SetPosition(Pos);
    }
    return FPeekChar;
  }
  void Wrap(const TvxGrammarElement& E, int Start, TvxMark Mark);
  String LeafAttrs(std::u16string_view Value, std::u16string_view Pos, std::u16string_view Quote = {});
  void AppendLeaf(const String& Name, std::u16string_view Value);
  void AppendLeaf(const String& Name, const String& Value);
  // A text of Value, one per distinct value of the translation: names and
  // operators repeat, and their leaves share the text.
  String Shared(std::u16string_view Value);
  void AppendGetCall(std::u16string_view Text);
  // The first error wins: only an element with an error message records one,
  // and only while none is pending.
  void RecordError(const TvxGrammarElement& E, int Start) {
    if (E.HasErr && FErrMsg.empty()) StoreError(E, Start);
  }
  void StoreError(const TvxGrammarElement& E, int Start);
  void IncludeUnits(TvxMark Mark);
  void IncludeUnit(const String& Name);
  String UnitFileName(const String& Name) const;

  TvxILParser& FOwner;
  TvxParser& FLex;
  const bool FCaseSensitive;
  bool FErrTerm = false;  // the pending error came from an element with term="1"
  int FDepth;
  std::u16string FBuf;    // where attribute texts are put together
  // The texts Shared made: an open-addressed table by their contents (its
  // size a power of two, at most half full).
  std::vector<String> FShared = std::vector<String>(64);
  std::size_t FSharedCount = 0;
  const TvxFirstChars* FFirst = nullptr;  // by element: the characters its first token may start with
  int FPeekPos = -1;      // NextChar's last question and answer
  char16_t FPeekChar = 0;
};

namespace {

// Appends the escaped form of Value (as StrToXML makes it) to Buf; most tokens
// need no escaping and are copied as they are.
void AppendEscaped(std::u16string& Buf, std::u16string_view Value) {
  // Every character StrToXML escapes is at most '>'.
  const bool plain = std::none_of(Value.begin(), Value.end(), [](char16_t c) {
    return c <= u'>' && (c == u'\n' || c == u'\r' || c == u'"' || c == u'<' || c == u'>' || c == u'&');
  });
  if (plain)
    Buf += Value;
  else
    Buf += StrToXML(Value).view();
}

// The unit name of a file leaf: its text attribute as written (escaped), less
// the quotes of the string token.
String UnitNameOf(const String& Attrs) {
  auto p = Attrs.find(u"text=\"");
  if (p == String::npos) return String();
  p += 6;
  auto q = Attrs.find(u"\" ", p);
  if (q == String::npos) q = Attrs.rfind(u'"');
  if (q == String::npos || q < p) q = Attrs.size();
  String v = Attrs.substr(p, q - p);
  return v.size() >= 2 ? v.substr(1, v.size() - 2) : String();
}

String TrimBlanks(std::u16string_view s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return String(s);
}

}  // namespace

TvxTokenStarts TvxTranslation::TokenStarts(const TvxParser& Lex) {
  TvxTokenStarts s;
  s.CaseSensitive = Lex.CaseSensitive();
  // A word starts with an identifier character that is no digit, or any code from 127 up.
  const TvxCharSet& ident = Lex.IdentifierCharset();
  s.IdentStart.Bits[0] = ident.Bits[0] & ~(std::uint64_t(0x3FF) << 48);
  s.IdentStart.Bits[1] = ident.Bits[1] | (std::uint64_t(1) << 63);
  s.HexPrefix = Lex.HexSequence().empty() ? 0 : Lex.HexSequence()[0];
  s.Quote = Lex.StringQuotes().empty() ? 0 : Lex.StringQuotes()[0];
  return s;
}

bool TvxTranslation::Run(int Start) {
  const TvxGrammarElement* program = FOwner.FLanguage->Rules->FindRule(u"program");
  if (!program) throw Exception(String(SInvalidLanguage));
  FLex.SetPosition(Start);
  return Interpret(*program);
}

void TvxTranslation::Abort(const String& Message) {
  FErrMsg = Message;
  FLex.SkipSpaces();
  FErrPos = FLex.GetXYPosition();
}

bool TvxTranslation::MatchesText(const TvxGrammarElement& E, std::u16string_view Token) const {
  const std::u16string_view text = E.Text.view();
  // The literal is kept in lower case, as most sources write their keywords.
  if (Token == text) return true;
  return !FCaseSensitive && AnsiSameText(Token, text);
}

// One grammar element walked. Token elements read from the lexer and are
// matched when the token fits; rule definitions, sequences and followed
// references are matched when they get here; a matched element then wraps what
// it produced (node), emits its leaf (add) and runs its children.
bool TvxTranslation::Walk(const TvxGrammarElement& Entry) {
  if (FDepth >= vxMaxTranslateDepth) throw EStackOverflow(SNestingTooDeep);
  struct Level {
    int& Depth;
    int Count = 1;
    explicit Level(int& d) : Depth(d) { ++Depth; }
    ~Level() { Depth -= Count; }
  } level(FDepth);

  const int start = FLex.Position();
  // An element that only passes on another's result (a reference to its rule,
  // a rule of one element) is walked as that one, on that one's own level,
  // in this call; a failure then puts the lexer back here.
  const TvxGrammarElement* walked = &Entry;
  while (walked->PassOn) {
    if (FDepth >= vxMaxTranslateDepth) throw EStackOverflow(SNestingTooDeep);
    ++FDepth;
    ++level.Count;
    walked = walked->PassTo;
    bool result;
    if (Answered(*walked, start, FDepth, result)) return result;
  }
  const bool passed = walked != &Entry;
  const TvxGrammarElement& E = *walked;
  const TvxMark mark = FOut.Tail();
  // Tokens are views into the source text; only a string token's value, which
  // the lexer puts together, and a rewritten number need a text of their own.
  std::u16string_view token;
  String made;
  bool matched = true;
  switch (E.Kind) {
    case TvxGrammarKind::Rule:
    case TvxGrammarKind::Sequence:
      break;
    case TvxGrammarKind::Char: {
      if (E.SkipSpaces) FLex.SkipSpaces();
      const int at = FLex.Position();
      const char16_t c = FLex.GetCharCode();
      if (c) token = std::u16string_view(FLex.Text().data() + at - 1, 1);
      matched = Matches(E, token) && !(E.MemberDot && FLex.Text()[FLex.Position() - 1] == u'.');
      break;
    }
    case TvxGrammarKind::Keyword:
      token = FLex.IdentView();
      matched = Matches(E, token);
      break;
    case TvxGrammarKind::Ident:
      token = FLex.IdentView();
      if (!token.empty() && FLex.IsKeyWord(token)) token = {};
      matched = Matches(E, token);
      break;
    case TvxGrammarKind::Number:
      if (FLex.HexSequence() == u"$") {
        token = FLex.NumberView();
      } else {
        made = FLex.GetNumber();
        token = made.view();
      }
      matched = Matches(E, token);
      break;
    case TvxGrammarKind::String:
      made = FLex.GetString();
      token = made.view();
      matched = Matches(E, token);
      break;
    case TvxGrammarKind::FRString: {
      const int at = FLex.Position();
      FLex.GetFRString();
      token = std::u16string_view(FLex.Text().data() + at - 1, FLex.Position() - at);
      AppendGetCall(token);
      matched = Matches(E, token);
      break;
    }
    case TvxGrammarKind::EOL:
      matched = FLex.GetEOL();
      break;
    case TvxGrammarKind::Switch:
    case TvxGrammarKind::OptionalSwitch:
      if (DoSwitch(E, start)) return true;
      if (passed) FLex.SetPosition(start);
      return false;
    case TvxGrammarKind::Loop:
    case TvxGrammarKind::OptionalLoop:
      if (DoLoop(E, start)) return true;
      if (passed) FLex.SetPosition(start);
      return false;
    case TvxGrammarKind::Optional:
      return DoOptional(E, start);
    case TvxGrammarKind::Reference:
      if (!E.Target) throw Exception(String(SInvalidLanguage));
      matched = Interpret(*E.Target);
      break;
  }

  bool ok = matched;
  if (matched) {
    // A rule definition wraps at its end instead (below).
    if (E.WrapsMatch) Wrap(E, start, mark);
    if (E.Adds) {
      if (E.AddText.empty())
        AppendLeaf(E.Add, token);
      else
        AppendLeaf(E.Add, E.AddText);
    }
    for (const TvxGrammarElement* child : E.Children)
      if (!Interpret(*child)) {
        ok = false;
        break;
      }
  } else {
    RecordError(E, start);
  }
  if (!ok) FLex.SetPosition(start);

  if (E.WrapsRule) {
    if (E.NodeIsUses)
      IncludeUnits(mark);  // whether the clause was complete or not
    else if (ok)
      Wrap(E, start, mark);
    else
      FOut.TruncateAfter(mark);
  }
  return ok;
}

// The first child that matches; a switch that has none fails and records its
// error, an optional switch matches nothing.
bool TvxTranslation::DoSwitch(const TvxGrammarElement& E, int Start) {
  for (const TvxGrammarElement* child : E.Children)
    if (Interpret(*child)) return true;
  if (E.Kind == TvxGrammarKind::OptionalSwitch) {
    FLex.SetPosition(Start);
    return true;
  }
  RecordError(E, Start);
  return false;
}

// Rounds of the children as a sequence. A round ends where its children left the
// lexer, whether one of them failed or not: a failed child has already gone back
// to its own start, so a round that failed after a separator ends just after that
// separator (this is what lets «case x of 1: a; 2: b; else c end» through).
bool TvxTranslation::DoLoop(const TvxGrammarElement& E, int Start) {
  int rounds = 0;
  int roundEnd = Start;
  bool failed = false;
  for (;;) {
    ++rounds;
    const int roundStart = FLex.Position();
    for (const TvxGrammarElement* child : E.Children)
      if (!Interpret(*child)) {
        failed = true;
        break;
      }
    roundEnd = FLex.Position();
    if (failed) break;
    if (!E.Text.empty()) {
      FLex.SkipSpaces();
      // The separator is one punctuation character, read without making a text of it.
      const char16_t c = FLex.GetCharCode();
      if (c == 0 || E.Text.size() != 1 || E.Text[0] != c) {
        FLex.SetPosition(roundEnd);
        break;
      }
    }
    if (FLex.Position() == roundStart) break;  // nothing consumed: no progress to make
  }
  if (rounds > 1) {
    if (E.LoopSkip || FErrTerm) {
      FErrMsg.clear();
      FErrPos.clear();
      FErrTerm = false;
    }
    FLex.SetPosition(roundEnd);
    return true;
  }
  if (!failed) return true;
  if (E.Kind == TvxGrammarKind::OptionalLoop) {
    FLex.SetPosition(Start);
    return true;
  }
  return false;  // the enclosing element puts the lexer back
}

bool TvxTranslation::DoOptional(const TvxGrammarElement& E, int Start) {
  for (const TvxGrammarElement* child : E.Children)
    if (!Interpret(*child)) {
      FLex.SetPosition(Start);
      break;
    }
  return true;
}

// Encloses everything produced since Mark in a node element: its position is
// that of the first token at or after Start. An expression also records where
// it ends (just after its last token).
void TvxTranslation::Wrap(const TvxGrammarElement& E, int Start, TvxMark Mark) {
  const int here = FLex.Position();
  TvxILOutput::Positions at;
  FLex.SetPosition(Start);
  FLex.SkipSpaces();
  FLex.XYPosition(at.Line, at.Column);
  FLex.SetPosition(here);
  if (E.NodeIsExpr) {
    at.Has1 = true;
    FLex.XYPosition(at.Line1, at.Column1);
  }
  FOut.Wrap(Mark, E.Node, at);
}

// «text="VALUE" pos="P"», with Quote around the value.
String TvxTranslation::LeafAttrs(std::u16string_view Value, std::u16string_view Pos, std::u16string_view Quote) {
  FBuf.assign(u"text=\"");
  FBuf += Quote;
  AppendEscaped(FBuf, Value);
  FBuf += Quote;
  FBuf += u"\" pos=\"";
  FBuf += Pos;
  FBuf += u'"';
  return String(FBuf);
}

// The position is the lexer's, just after the token.
void TvxTranslation::AppendLeaf(const String& Name, std::u16string_view Value) {
  TvxILOutput::Positions at;
  FLex.XYPosition(at.Line, at.Column);
  FOut.AppendValueLeaf(Name, Shared(Value), at);
}

void TvxTranslation::AppendLeaf(const String& Name, const String& Value) {
  TvxILOutput::Positions at;
  FLex.XYPosition(at.Line, at.Column);
  FOut.AppendValueLeaf(Name, Value, at);
}

namespace {

std::size_t HashOf(std::u16string_view Value) {
  std::uint32_t h = 2166136261u;
  for (char16_t c : Value) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

String TvxTranslation::Shared(std::u16string_view Value) {
  // Long texts (string literals) rarely repeat; an empty one costs nothing.
  if (Value.size() > 32 || Value.empty()) return String(Value);
  std::size_t mask = FShared.size() - 1;
  std::size_t i = HashOf(Value) & mask;
  for (; !FShared[i].empty(); i = (i + 1) & mask)
    if (FShared[i].view() == Value) return FShared[i];
  String s(Value);
  FShared[i] = s;
  if (++FSharedCount * 2 > FShared.size()) {
    std::vector<String> grown(FShared.size() * 2);
    mask = grown.size() - 1;
    for (String& t : FShared) {
      if (t.empty()) continue;
      std::size_t k = HashOf(t.view()) & mask;
      while (!grown[k].empty()) k = (k + 1) & mask;
      grown[k] = std::move(t);
    }
    FShared.swap(grown);
  }
  return s;
}

// An angle-bracket expression «<T>» is a call of the script function Get with
// the text T as its argument; every element carries the position of the closing
// bracket, where the lexer now stands.
void TvxTranslation::AppendGetCall(std::u16string_view Text) {
  const String pos = FLex.GetXYPosition();
  const String posAttr = u"pos=\"" + pos + u"\"";
  const TvxMark dsgn = FOut.Tail();
  FOut.AppendLeaf(u"node", LeafAttrs(u"Get", pos.view()));
  const TvxMark expr = FOut.Tail();
  FOut.AppendLeaf(u"string", LeafAttrs(Text, pos.view(), u"'"));
  FOut.Wrap(expr, u"expr", posAttr);
  FOut.Wrap(dsgn, u"dsgn", posAttr);
}

void TvxTranslation::StoreError(const TvxGrammarElement& E, int Start) {
  FErrMsg = E.ErrMsg;
  FLex.SetPosition(Start);
  FLex.SkipSpaces();
  FErrPos = FLex.GetXYPosition();
  FErrTerm = E.Term;
}

// A uses clause has produced one file leaf per unit name. They are replaced by the
// units, taken from the last name to the first, each appended after the ones
// before it: the units of one clause thus stand in the reverse of source order.
void TvxTranslation::IncludeUnits(TvxMark Mark) {
  std::vector<String> names;
  for (const String& attrs : FOut.LeafAttrsAfter(Mark)) names.push_back(UnitNameOf(attrs));
  FOut.TruncateAfter(Mark);
  for (auto it = names.rbegin(); it != names.rend(); ++it) IncludeUnit(*it);
}

// Translates one unit with a nested translator that shares the list of units
// included so far, so that every unit comes in once per program and units that
// use each other do not recurse.
void TvxTranslation::IncludeUnit(const String& Name) {
  TStringList* uses = FOwner.FUsesList.get();
  if (uses->IndexOf(Name) >= 0) return;
  uses->Add(Name);

  TvxScript* program = FOwner.FProgram;
  String source;
  if (program->OnGetUnit) {
    program->OnGetUnit(program, Name, source);
  } else {
    TStringList lines;
    lines.LoadFromFile(UnitFileName(Name));
    if (lines.Count() > 0) source = lines.Text();
  }

  std::unique_ptr<TvxXMLItem> unitProgram;
  if (!source.empty()) {
    TvxILParser unit(program);
    unit.FUnitName = Name;
    unit.FDepthBase = FDepth + kUnitNestingCost;
    unit.FSkipByFirstChar = FOwner.FSkipByFirstChar;
    unit.SelectLanguage(FOwner.FLangName);
    unit.FUsesList->Assign(uses);
    if (unit.MakeILScript(source)) {
      uses->Assign(unit.FUsesList.get());
      unitProgram = std::make_unique<TvxXMLItem>();
      unitProgram->Assign(unit.FILScript->Root());
    } else {
      FErrMsg = unit.FResult.ErrorMsg;
      FErrPos = unit.FResult.ErrorPos;
      FErrTerm = false;
      FOwner.FResult.ErrorUnit = unit.FResult.ErrorUnit.empty() ? Name : unit.FResult.ErrorUnit;
    }
  }
  FOut.AppendUnit(Name, std::move(unitProgram));
}

// The first directory of the include path that holds the file; when none does,
// the last one tried (so that the open fails with a meaningful name). An empty
// entry is the current directory.
String TvxTranslation::UnitFileName(const String& Name) const {
  String file = Name;
  const TStringList* dirs = FOwner.FProgram->IncludePath();
  for (int i = 0; i < dirs->Count(); ++i) {
    String dir = dirs->Strings(i);
    if (!dir.empty() && dir.back() != u'/') dir += u'/';
    file = dir + Name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::u8path(file.toUtf8()), ec)) break;
  }
  return file;
}

// ---- TvxILParser: construction and language selection ----------------------

TvxILParser::TvxILParser(TvxScript* AProgram)
    : FILScript(std::make_unique<TvxXMLDocument>()),
      FParser(std::make_unique<TvxParser>()),
      FProgram(AProgram),
      FUsesList(std::make_unique<TStringList>()),
      FWithList(std::make_unique<TStringList>()) {}

TvxILParser::~TvxILParser() = default;

void TvxILParser::SelectLanguage(const String& LangName) {
  // What an earlier grammar switched on (case sensitivity), gave (a second
  // line-comment opener) or switched off (declarations) outlives this one
  // unless it says otherwise.
  const bool caseSensitive = FParser->CaseSensitive();
  const String commentLine2 = FParser->CommentLine2();
  FLangName = LangName;
  FLanguage.reset();
  FRoot = nullptr;
  FTypesOf.clear();
  FLanguage = LoadGrammar(LangName);
  FRoot = FLanguage->Root;

  if (!FLanguage->KeywordsRead || FLanguage->KeywordLocale != vxCaseLocale()) {
    FLanguage->Settings.ClearKeywords();
    for (const TvxXMLItem* keyword : Section(Section(FRoot, u"parser"), u"keywords")->Children())
      FLanguage->Settings.AddKeyword(keyword->Name());
    FLanguage->KeywordLocale = vxCaseLocale();
    FLanguage->KeywordsRead = true;
  }
  FParser->AssignSettings(FLanguage->Settings);
  if (caseSensitive) FParser->SetCaseSensitive(true);
  if (!FLanguage->SetsCommentLine2) FParser->SetCommentLine2(commentLine2);
  if (FLanguage->NoDeclarations) FNeedDeclareVars = false;
  if (FProgram && FProgram->ExtendedCharset()) {
    TvxCharSet chars = FParser->IdentifierCharset();
    chars.Include(128, 255);
    FParser->SetIdentifierCharset(chars);
  }
}

// ---- TvxILParser: translation -----------------------------------------------

void TvxILParser::KeepSourceAsLines(const TStrings& Lines) {
  TvxSourceSpan lines = TvxSourceSpan::Adopt(TvxSourceText::OfLines(Lines));
  if (lines.Source()->Size() != FParser->Size()) return;
  FSourceText = std::move(lines);
  FParser->ReleaseText();
}

bool TvxILParser::MakeILScript(const String& Text) {
  if (!FLanguage) throw Exception(String(SInvalidLanguage));  // no language selected
  FILScript->Clear();
  FResult = TvxCompileResult();
  FSourceText = TvxSourceSpan();
  FParser->SetText(Text);

  // A first line «#language NAME» selects the grammar for the rest of the text,
  // which starts after that line's CR LF.
  int start = 1;
  if (FParser->GetChar() == u"#" && AnsiSameText(FParser->GetWord().view(), u"language")) {
    const std::u16string_view text = Text.view();
    const auto from = static_cast<std::size_t>(FParser->Position() - 1);
    const auto cr = text.find(u'\r', from);
    SelectLanguage(TrimBlanks(text.substr(from, cr == text.npos ? text.npos : cr - from)));
    start = cr == text.npos ? FParser->Size() + 1 : std::min(static_cast<int>(cr) + 3, FParser->Size() + 1);
  }

  TvxTranslation t(*this);
  bool ok;
  try {
    ok = t.Run(start);
  } catch (const EStackOverflow& e) {
    t.Abort(e.Message());
    ok = false;
  } catch (const EConvertError& e) {
    // A token the lexer cannot convert (a character code that does not fit):
    // an error where the lexer stands.
    t.Abort(e.Message());
    ok = false;
  }
  ok = ok && t.FErrMsg.empty();
  if (ok) {
    TvxXMLItem* root = FILScript->Root();
    root->SetName(u"program");
    root->SetText(String());
    t.FOut.Build(root);
    TvxXMLItem* types = root->Add();
    if (const TvxXMLItem* grammarTypes = Section(FRoot, u"types"))
      types->Assign(grammarTypes);
    else
      types->SetName(u"types");
  }
  if (t.FErrMsg.empty())
    FResult = TvxCompileResult();
  else {
    FResult.ErrorMsg = t.FErrMsg;
    FResult.ErrorPos = t.FErrPos;
  }
  return ok;
}

}  // namespace vx
