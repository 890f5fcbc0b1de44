// vx_ilgrammar: a grammar document made ready for interpretation.
//
// The translator walks grammar elements hundreds of thousands of times for a
// large script. Reading an element's attributes means searching its raw attribute
// text, so every element is read once, when the language is selected, into a
// TvxGrammarElement: its kind, its attributes already lower-cased where they are
// compared, its error message looked up in the grammar's errors table, and its
// children. References to rules are resolved here too; a reference to a rule the
// grammar does not define keeps a null target and raises only when followed.
//
// Internal to the front end: hosts see grammars only as registered text.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "rtl/vx_string.h"

namespace vx {

class TvxXMLItem;

enum class TvxGrammarKind : unsigned char {
  Rule,            // a direct child of the top element: a rule definition
  Char,            // one punctuation character
  Keyword,         // a word, keywords included
  Ident,           // an identifier that is not a keyword
  Number,
  String,
  FRString,        // the raw text of an angle-bracket expression
  EOL,             // one or more line ends
  Sequence,
  Switch,
  OptionalSwitch,
  Loop,
  OptionalLoop,
  Optional,
  Reference,       // any other name: the rule of that name
};

// A set of ASCII characters (0..127): the characters a token may start with.
struct TvxFirstChars {
  std::uint64_t Bits[2] = {};
  bool Has(char16_t c) const noexcept { return c < 128 && ((Bits[c >> 6] >> (c & 63)) & 1u); }
  void Add(char16_t c) noexcept {
    if (c < 128) Bits[c >> 6] |= std::uint64_t(1) << (c & 63);
  }
  void AddAll() noexcept { Bits[0] = Bits[1] = ~std::uint64_t(0); }
  // Adds Other's characters; true when that added any.
  bool Merge(const TvxFirstChars& Other) noexcept {
    const std::uint64_t b0 = Bits[0] | Other.Bits[0], b1 = Bits[1] | Other.Bits[1];
    const bool grew = b0 != Bits[0] || b1 != Bits[1];
    Bits[0] = b0;
    Bits[1] = b1;
    return grew;
  }
};

// The lexer settings that decide which characters can start a token.
struct TvxTokenStarts {
  bool CaseSensitive = false;
  TvxFirstChars IdentStart;  // the identifier characters that may start a word
  char16_t HexPrefix = 0;    // first character of the hexadecimal prefix (0: none)
  char16_t Quote = 0;        // the string quote (0: none)
  friend bool operator==(const TvxTokenStarts& a, const TvxTokenStarts& b) noexcept {
    return a.CaseSensitive == b.CaseSensitive && a.IdentStart.Bits[0] == b.IdentStart.Bits[0] &&
           a.IdentStart.Bits[1] == b.IdentStart.Bits[1] && a.HexPrefix == b.HexPrefix && a.Quote == b.Quote;
  }
};

struct TvxGrammarElement {
  TvxGrammarKind Kind = TvxGrammarKind::Sequence;
  bool SkipSpaces = true;    // char: skip="0" turns the white-space skip off
  bool LoopSkip = false;     // loop: skip="1" discards the pending error at its end
  bool Term = false;         // term="1": an error of this element ends a loop
  bool HasErr = false;       // an err attribute is given
  bool NodeIsExpr = false;   // node="expr" also records where the expression ends
  bool NodeIsUses = false;   // node="uses" on a rule: include the named units
  // A "." that starts member access (it is followed in its sequence by a
  // keyword element taking any word). It does not match a "." that another "."
  // follows directly, so «[lo..hi]» reads as a range rather than as a member
  // access with its name missing.
  bool MemberDot = false;
  // What the walk does after a match, read from Node, Add and Kind once.
  bool WrapsMatch = false;  // a node that is not a rule definition's: wraps on its match
  bool WrapsRule = false;   // a rule definition's node: wraps (or takes back) at its end
  bool Adds = false;        // an add: writes a leaf on its match
  String Text;     // text, lower-cased: the literal (char, keyword) or the separator (loops)
  String Node;     // node, lower-cased
  String Add;      // add, as written
  String AddText;  // addtext
  String ErrMsg;   // the errors-table text that err names (may be empty)
  String Name;     // the element name as written (rule names, references)
  const TvxGrammarElement* Target = nullptr;  // references: the rule, or null when undefined
  // An element that adds nothing to what one other element does: a reference
  // to its rule, or a rule or sequence of one child, with no node, leaf or
  // error of its own (nor children, for a reference). It matches as PassTo
  // does, one level further from the top, and leaves the lexer where PassTo
  // leaves it, or back where it began when it fails.
  bool PassOn = false;
  const TvxGrammarElement* PassTo = nullptr;
  std::vector<TvxGrammarElement*> Children;
  int Index = 0;  // the element's number in its grammar (for tables kept beside it)

  // What the element does where no token it tries can start (the next
  // character is none of its first characters): Quiet is true when it then
  // fails without writing output, without throwing and without matching an
  // empty text; QuietEmpty when it then matches the empty text, without
  // writing output or throwing. Its walk goes FailDepth levels deep (itself
  // counted), leaves the lexer where it began and leaves the same pending
  // error as recording FailError would (null: none). The translator then
  // records that error instead of walking the element.
  bool Quiet = false;
  bool QuietEmpty = false;
  bool Skippable = false;  // Quiet or QuietEmpty: the translator may answer for the walk
  int FailDepth = 0;
  const TvxGrammarElement* FailError = nullptr;
};

class TvxGrammar {
public:
  // Reads the rules of the grammar whose top element is Root.
  explicit TvxGrammar(TvxXMLItem* Root);
  TvxGrammar(const TvxGrammar&) = delete;
  TvxGrammar& operator=(const TvxGrammar&) = delete;

  // The first top-level element of that name (ignoring case), or null.
  const TvxGrammarElement* FindRule(const String& Name) const;

  // For every element (by Index), the characters its first token may start
  // with under the lexer settings Starts: the next character after white
  // space cannot begin anything the element matches when it is not among
  // them. A set holding every character stands for "cannot tell".
  std::vector<TvxFirstChars> FirstChars(const TvxTokenStarts& Starts) const;
  // FirstChars as the translator tests them: the set of an element whose
  // walk cannot be answered for (neither quiet nor quietly empty) holds
  // every character, so one test of the next character covers both.
  std::vector<TvxFirstChars> SkipChars(const TvxTokenStarts& Starts) const;
  std::size_t ElementCount() const noexcept { return FElements.size(); }

private:
  const TvxGrammarElement* Compile(TvxXMLItem* Item, bool IsRule, TvxXMLItem* Errors);
  void AnalyseFailures();

  std::deque<TvxGrammarElement> FElements;  // stable addresses
  std::unordered_map<String, const TvxGrammarElement*> FRules;  // by upper-case name
  std::vector<TvxGrammarElement*> FReferences;
  std::unordered_map<String, String> FErrMsgs;  // while reading: an err attribute's message
  std::vector<unsigned char> FNullable;  // by Index: the element may match the empty text
};

}  // namespace vx
