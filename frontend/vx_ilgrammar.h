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
  String Text;     // text, lower-cased: the literal (char, keyword) or the separator (loops)
  String Node;     // node, lower-cased
  String Add;      // add, as written
  String AddText;  // addtext
  String ErrMsg;   // the errors-table text that err names (may be empty)
  String Name;     // the element name as written (rule names, references)
  const TvxGrammarElement* Target = nullptr;  // references: the rule, or null when undefined
  std::vector<TvxGrammarElement*> Children;
};

class TvxGrammar {
public:
  // Reads the rules of the grammar whose top element is Root.
  explicit TvxGrammar(TvxXMLItem* Root);
  TvxGrammar(const TvxGrammar&) = delete;
  TvxGrammar& operator=(const TvxGrammar&) = delete;

  // The first top-level element of that name (ignoring case), or null.
  const TvxGrammarElement* FindRule(const String& Name) const;

private:
  const TvxGrammarElement* Compile(TvxXMLItem* Item, bool IsRule, TvxXMLItem* Errors);

  std::deque<TvxGrammarElement> FElements;  // stable addresses
  std::unordered_map<String, const TvxGrammarElement*> FRules;  // by upper-case name
  std::vector<TvxGrammarElement*> FReferences;
};

}  // namespace vx
