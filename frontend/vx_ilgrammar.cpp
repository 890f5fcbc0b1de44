// Reading a grammar document into interpretable elements (see vx_ilgrammar.h).
#include "frontend/vx_ilgrammar.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "frontend/vx_xml.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

struct TvxKindName {
  std::u16string_view Name;  // its length known, so most names differ at once
  TvxGrammarKind Kind;
};

constexpr TvxKindName kKinds[] = {
    {u"char", TvxGrammarKind::Char},
    {u"keyword", TvxGrammarKind::Keyword},
    {u"ident", TvxGrammarKind::Ident},
    {u"number", TvxGrammarKind::Number},
    {u"string", TvxGrammarKind::String},
    {u"frstring", TvxGrammarKind::FRString},
    {u"eol", TvxGrammarKind::EOL},
    {u"sequence", TvxGrammarKind::Sequence},
    {u"switch", TvxGrammarKind::Switch},
    {u"optionalswitch", TvxGrammarKind::OptionalSwitch},
    {u"loop", TvxGrammarKind::Loop},
    {u"optionalloop", TvxGrammarKind::OptionalLoop},
    {u"optional", TvxGrammarKind::Optional},
};

// Lower case as AnsiLowerCase gives it; a text without upper-case ASCII letters
// or other characters (most element names, nodes and separators) is its own.
String Lower(const String& s) {
  const std::u16string_view v = s.view();
  if (std::all_of(v.begin(), v.end(), [](char16_t c) { return c < 128 && !(c >= u'A' && c <= u'Z'); })) return s;
  return AnsiLowerCase(v);
}

TvxGrammarKind KindOf(const String& Name) {
  const String lower = Lower(Name);
  for (const TvxKindName& k : kKinds)
    if (lower.view() == k.Name) return k.Kind;
  return TvxGrammarKind::Reference;
}

// The attributes a grammar element reads.
struct TvxElementAttrs {
  String Text, Node, Add, AddText, Skip, Term, Err;
};

bool SameAscii(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i]) != b[i]) return false;
  return true;
}

// All of them in one pass over the attribute text, with the answers GetProp
// gives: every '="' ends a name (the word before it), the first of a name
// counts, a value without its closing quote is empty. A name holding any
// character beyond ASCII might match a different name in upper case: the
// element is then read with GetProp, name by name.
void ReadAttrs(const TvxXMLItem* Item, TvxElementAttrs& A) {
  const std::u16string_view t = Item->Text().view();
  struct Slot {
    std::u16string_view Name;
    String* Value;
    bool Seen = false;
  } slots[] = {{u"text", &A.Text}, {u"node", &A.Node}, {u"add", &A.Add},   {u"addtext", &A.AddText},
               {u"skip", &A.Skip}, {u"term", &A.Term}, {u"err", &A.Err}};
  for (std::size_t p = 1; p < t.size(); ++p) {
    if (t[p] != u'"' || t[p - 1] != u'=') continue;
    std::size_t b = p - 1;
    while (b > 0 && t[b - 1] != u' ') --b;
    const std::u16string_view name = t.substr(b, p - 1 - b);
    if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c >= 128; })) {
      for (Slot& s : slots) *s.Value = Item->GetProp(s.Name);
      return;
    }
    for (Slot& s : slots) {
      if (s.Seen || !SameAscii(name, s.Name)) continue;
      s.Seen = true;
      const std::size_t close = t.find(u'"', p + 1);
      if (close == std::u16string_view::npos) break;
      const std::u16string_view raw = t.substr(p + 1, close - p - 1);
      *s.Value = raw.find(u'&') == std::u16string_view::npos ? String(raw) : XMLToStr(String(raw));
      break;
    }
  }
}

TvxXMLItem* Child(TvxXMLItem* Item, const String& Name) {
  if (!Item) return nullptr;
  int i = Item->Find(Name);
  return i < 0 ? nullptr : Item->Items(i);
}

}  // namespace

TvxGrammar::TvxGrammar(TvxXMLItem* Root) {
  TvxXMLItem* errors = Child(Child(Root, u"parser"), u"errors");
  for (TvxXMLItem* item : Root->Children()) {
    const TvxGrammarElement* rule = Compile(item, true, errors);
    FRules.emplace(AnsiUpperCase(item->Name().view()), rule);  // keeps the first of a name
  }
  for (TvxGrammarElement* ref : FReferences) {
    ref->Target = FindRule(ref->Name);
    ref->PassOn = ref->Target && ref->Node.empty() && ref->Add.empty() && ref->Children.empty() && !ref->HasErr;
    ref->PassTo = ref->PassOn ? ref->Target : nullptr;
  }
  for (TvxGrammarElement& e : FElements)
    if ((e.Kind == TvxGrammarKind::Rule || e.Kind == TvxGrammarKind::Sequence) && e.Children.size() == 1 &&
        e.Node.empty() && e.Add.empty() && !e.HasErr) {
      e.PassOn = true;
      e.PassTo = e.Children[0];
    }
  for (TvxGrammarElement& e : FElements) {
    if (e.Kind == TvxGrammarKind::Switch || e.Kind == TvxGrammarKind::OptionalSwitch) continue;  // alternatives
    for (size_t i = 0; i + 1 < e.Children.size(); ++i) {
      const TvxGrammarElement* next = e.Children[i + 1];
      e.Children[i]->MemberDot = e.Children[i]->Kind == TvxGrammarKind::Char && e.Children[i]->Text == u"." &&
                                 next->Kind == TvxGrammarKind::Keyword && next->Text.empty();
    }
  }
  FErrMsgs.clear();
  AnalyseFailures();
}

const TvxGrammarElement* TvxGrammar::FindRule(const String& Name) const {
  auto it = FRules.find(AnsiUpperCase(Name.view()));
  return it == FRules.end() ? nullptr : it->second;
}

// Reads one rule (or any element) and everything below it. The walk keeps its own
// work list instead of recursing, so a deeply nested grammar document cannot
// exhaust the stack here.
const TvxGrammarElement* TvxGrammar::Compile(TvxXMLItem* Item, bool IsRule, TvxXMLItem* Errors) {
  struct Work {
    TvxXMLItem* Item;
    TvxGrammarElement* Element;
  };
  std::vector<Work> work;
  TvxGrammarElement* top = &FElements.emplace_back();
  top->Index = static_cast<int>(FElements.size() - 1);
  work.push_back({Item, top});
  bool first = true;
  while (!work.empty()) {
    auto [item, e] = work.back();
    work.pop_back();
    e->Name = item->Name();
    e->Kind = first && IsRule ? TvxGrammarKind::Rule : KindOf(item->Name());
    first = false;

    const bool isLoop = e->Kind == TvxGrammarKind::Loop || e->Kind == TvxGrammarKind::OptionalLoop;
    TvxElementAttrs a;
    ReadAttrs(item, a);
    e->Text = Lower(a.Text);
    e->Node = Lower(a.Node);
    e->Add = std::move(a.Add);
    e->AddText = std::move(a.AddText);
    e->SkipSpaces = !(e->Kind == TvxGrammarKind::Char && a.Skip == u"0");
    e->LoopSkip = isLoop && a.Skip == u"1";
    e->Term = a.Term == u"1";
    e->HasErr = !a.Err.empty();
    if (e->HasErr) {
      // Elements name the same few messages over and over.
      auto known = FErrMsgs.find(a.Err);
      if (known == FErrMsgs.end()) {
        TvxXMLItem* message = Child(Errors, a.Err);
        known = FErrMsgs.emplace(a.Err, message ? message->GetProp(u"text") : String()).first;
      }
      e->ErrMsg = known->second;
    }
    if (e->Kind == TvxGrammarKind::FRString) {
      // Only err means something on an angle-bracket text.
      e->Text.clear();
      e->Node.clear();
      e->Add.clear();
      e->AddText.clear();
    }
    e->WrapsMatch = !e->Node.empty() && e->Kind != TvxGrammarKind::Rule;
    e->WrapsRule = !e->Node.empty() && e->Kind == TvxGrammarKind::Rule;
    e->Adds = !e->Add.empty();
    e->NodeIsExpr = e->Node == u"expr";
    e->NodeIsUses = e->Node == u"uses";
    if (e->Kind == TvxGrammarKind::Reference) FReferences.push_back(e);

    const TvxXMLChildren& kids = item->Children();
    e->Children.reserve(kids.size());
    for (TvxXMLItem* kid : kids) {
      TvxGrammarElement* c = &FElements.emplace_back();
      c->Index = static_cast<int>(FElements.size() - 1);
      e->Children.push_back(c);
      work.push_back({kid, c});
    }
  }
  return top;
}

// ---- What an element does where none of its tokens can start ----------------
//
// The grammar interpreter tries alternatives in order and most tries fail on
// the first token. Where the next character cannot start any token an element
// tries first, the element's whole walk is known in advance: every token it
// tries fails, so each switch, loop and optional part takes the same way every
// time, and the walk ends the same way wherever it happens. When that way is a
// failure that writes nothing, the translator records the error the walk would
// have left and goes on, without walking the element.

namespace {

// The pending error after two walks in turn at one position: the first error
// with a message stays; one without a message is replaced by a later one.
const TvxGrammarElement* Later(const TvxGrammarElement* A, const TvxGrammarElement* B) {
  if (A && !A->ErrMsg.empty()) return A;
  return B ? B : A;
}

struct TvxFailWalk {
  bool Ok = false;      // the element matched the empty text
  bool Writes = false;  // output it wrote stays
  bool Throws = false;  // the walk raises (an undefined rule, or endless recursion)
  int Depth = 1;
  const TvxGrammarElement* Err = nullptr;
};

// The walk of each element when every token it tries fails, mirroring
// TvxTranslation::Interpret. Memoised; an element met again inside its own walk
// recurses in the interpreter until the depth limit, so it counts as raising.
class TvxFailWalker {
public:
  explicit TvxFailWalker(std::size_t Count) : FState(Count, 0), FWalks(Count) {}

  TvxFailWalk Of(const TvxGrammarElement& E) {
    const auto i = static_cast<std::size_t>(E.Index);
    if (FState[i] == kDone) return FWalks[i];
    TvxFailWalk w;
    // A nesting this deep is left to the interpreter.
    if (FState[i] == kRunning || FLevel >= kMaxLevel) {
      w.Throws = true;
      return w;
    }
    FState[i] = kRunning;
    ++FLevel;
    w = Walk(E);
    --FLevel;
    FState[i] = kDone;
    FWalks[i] = w;
    return w;
  }

private:
  static constexpr unsigned char kRunning = 1, kDone = 2;
  static constexpr int kMaxLevel = 200;
  std::vector<unsigned char> FState;
  std::vector<TvxFailWalk> FWalks;
  int FLevel = 0;

  TvxFailWalk Walk(const TvxGrammarElement& E) {
    TvxFailWalk r;
    auto take = [&r](const TvxFailWalk& w) {
      r.Writes = r.Writes || w.Writes;
      r.Throws = r.Throws || w.Throws;
      r.Depth = std::max(r.Depth, 1 + w.Depth);
      r.Err = Later(r.Err, w.Err);
    };
    auto record = [&r](const TvxGrammarElement& X) {
      if (X.HasErr) r.Err = Later(r.Err, &X);
    };
    bool matched = true;
    switch (E.Kind) {
      case TvxGrammarKind::Char:
      case TvxGrammarKind::Keyword:
      case TvxGrammarKind::Ident:
      case TvxGrammarKind::Number:
      case TvxGrammarKind::String:
      case TvxGrammarKind::EOL:
        matched = false;
        break;
      case TvxGrammarKind::FRString:
        r.Writes = true;  // it writes its call before it is matched
        matched = false;
        break;
      case TvxGrammarKind::Rule:
      case TvxGrammarKind::Sequence:
        break;
      case TvxGrammarKind::Switch:
      case TvxGrammarKind::OptionalSwitch:
        for (const TvxGrammarElement* c : E.Children) {
          const TvxFailWalk w = Of(*c);
          take(w);
          if (w.Ok) {
            r.Ok = true;
            return r;
          }
        }
        if (E.Kind == TvxGrammarKind::OptionalSwitch)
          r.Ok = true;
        else
          record(E);
        return r;
      case TvxGrammarKind::Loop:
      case TvxGrammarKind::OptionalLoop: {
        // One round at most: a separator cannot follow either.
        bool failed = false;
        for (const TvxGrammarElement* c : E.Children) {
          const TvxFailWalk w = Of(*c);
          take(w);
          if (!w.Ok) {
            failed = true;
            break;
          }
        }
        r.Ok = !failed || E.Kind == TvxGrammarKind::OptionalLoop;
        return r;
      }
      case TvxGrammarKind::Optional:
        for (const TvxGrammarElement* c : E.Children) {
          const TvxFailWalk w = Of(*c);
          take(w);
          if (!w.Ok) break;
        }
        r.Ok = true;
        return r;
      case TvxGrammarKind::Reference: {
        if (!E.Target) {
          r.Throws = true;
          return r;
        }
        const TvxFailWalk w = Of(*E.Target);
        take(w);
        matched = w.Ok;
        break;
      }
    }
    if (matched) {
      if ((!E.Node.empty() && E.Kind != TvxGrammarKind::Rule) || !E.Add.empty()) r.Writes = true;
      r.Ok = true;
      for (const TvxGrammarElement* c : E.Children) {
        const TvxFailWalk w = Of(*c);
        take(w);
        if (!w.Ok) {
          r.Ok = false;
          break;
        }
      }
    } else {
      record(E);
    }
    if (E.Kind == TvxGrammarKind::Rule && !E.Node.empty()) {
      if (E.NodeIsUses || r.Ok)
        r.Writes = true;
      else
        r.Writes = false;  // a failed rule with a node takes back what it wrote
    }
    return r;
  }
};

}  // namespace

void TvxGrammar::AnalyseFailures() {
  // Which elements can match the empty text (over-estimated where unsure: an
  // angle-bracket text, an undefined rule), as the least fixed point.
  FNullable.assign(FElements.size(), 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = FElements.rbegin(); it != FElements.rend(); ++it) {
      const TvxGrammarElement& e = *it;
      if (FNullable[static_cast<std::size_t>(e.Index)]) continue;
      auto all = [this](const TvxGrammarElement& x) {
        return std::all_of(x.Children.begin(), x.Children.end(),
                           [this](const TvxGrammarElement* c) { return FNullable[static_cast<std::size_t>(c->Index)]; });
      };
      bool n = false;
      switch (e.Kind) {
        case TvxGrammarKind::Char:
        case TvxGrammarKind::Keyword:
        case TvxGrammarKind::Ident:
        case TvxGrammarKind::Number:
        case TvxGrammarKind::String:
        case TvxGrammarKind::EOL:
          break;
        case TvxGrammarKind::FRString:
        case TvxGrammarKind::OptionalSwitch:
        case TvxGrammarKind::OptionalLoop:
        case TvxGrammarKind::Optional:
          n = true;
          break;
        case TvxGrammarKind::Rule:
        case TvxGrammarKind::Sequence:
        case TvxGrammarKind::Loop:
          n = all(e);
          break;
        case TvxGrammarKind::Switch:
          n = std::any_of(e.Children.begin(), e.Children.end(),
                          [this](const TvxGrammarElement* c) { return FNullable[static_cast<std::size_t>(c->Index)]; });
          break;
        case TvxGrammarKind::Reference:
          n = !e.Target || (FNullable[static_cast<std::size_t>(e.Target->Index)] && all(e));
          break;
      }
      if (n) {
        FNullable[static_cast<std::size_t>(e.Index)] = 1;
        changed = true;
      }
    }
  }
  TvxFailWalker walker(FElements.size());
  for (TvxGrammarElement& e : FElements) {
    const TvxFailWalk w = walker.Of(e);
    e.Quiet = !w.Ok && !w.Writes && !w.Throws;
    e.QuietEmpty = w.Ok && !w.Writes && !w.Throws;
    e.Skippable = e.Quiet || e.QuietEmpty;
    e.FailDepth = w.Depth;
    e.FailError = w.Err;
  }
}

namespace {

// The characters a word, a punctuation character or a separator written as
// Text can start with; every character when that cannot be told in ASCII.
void AddTextStart(TvxFirstChars& Set, const String& Text) {
  const char16_t c = Text[0];
  if (c >= 128) {
    Set.AddAll();
    return;
  }
  // Either case of a letter (the text is kept in lower case).
  Set.Add(c);
  if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') Set.Add(static_cast<char16_t>(c ^ 0x20));
}

}  // namespace

std::vector<TvxFirstChars> TvxGrammar::FirstChars(const TvxTokenStarts& Starts) const {
  (void)Starts.CaseSensitive;  // both cases of a letter are kept either way
  TvxFirstChars punctuation, digits;
  for (char16_t c = 33; c < 127; ++c) {
    if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126))
      punctuation.Add(c);
  }
  for (char16_t c = u'0'; c <= u'9'; ++c) digits.Add(c);

  std::vector<TvxFirstChars> first(FElements.size());
  auto nullable = [this](const TvxGrammarElement* c) { return FNullable[static_cast<std::size_t>(c->Index)] != 0; };
  // The first characters of children run in sequence; true when all can be empty.
  auto sequence = [&](const TvxGrammarElement& e, TvxFirstChars& Out) {
    for (const TvxGrammarElement* c : e.Children) {
      Out.Merge(first[static_cast<std::size_t>(c->Index)]);
      if (!nullable(c)) return false;
    }
    return true;
  };
  // Children are numbered after their parents and most rules are defined after
  // the rules that use them, so going backwards settles nearly everything in
  // the first pass.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = FElements.rbegin(); it != FElements.rend(); ++it) {
      const TvxGrammarElement& e = *it;
      TvxFirstChars f;
      switch (e.Kind) {
        case TvxGrammarKind::Char:
          if (!e.SkipSpaces)
            f.AddAll();  // read where the lexer stands, white space included
          else if (e.Text.empty())
            f.Merge(punctuation);
          else
            AddTextStart(f, e.Text);
          break;
        case TvxGrammarKind::Keyword:
        case TvxGrammarKind::Ident:
          if (e.Text.empty())
            f.Merge(Starts.IdentStart);
          else
            AddTextStart(f, e.Text);
          break;
        case TvxGrammarKind::Number:
          f.Merge(digits);
          if (Starts.HexPrefix) f.Add(Starts.HexPrefix);
          break;
        case TvxGrammarKind::String:
          if (Starts.Quote) f.Add(Starts.Quote);
          f.Add(u'#');
          break;
        case TvxGrammarKind::FRString:
          f.AddAll();
          break;
        case TvxGrammarKind::EOL:
          f.Add(10);
          f.Add(13);
          break;
        case TvxGrammarKind::Rule:
        case TvxGrammarKind::Sequence:
        case TvxGrammarKind::Optional:
          sequence(e, f);
          break;
        case TvxGrammarKind::Switch:
        case TvxGrammarKind::OptionalSwitch:
          for (const TvxGrammarElement* c : e.Children) f.Merge(first[static_cast<std::size_t>(c->Index)]);
          break;
        case TvxGrammarKind::Loop:
        case TvxGrammarKind::OptionalLoop:
          // A round that reads nothing may still be followed by the separator.
          if (sequence(e, f) && !e.Text.empty()) AddTextStart(f, e.Text);
          break;
        case TvxGrammarKind::Reference:
          if (!e.Target) {
            f.AddAll();
            break;
          }
          f.Merge(first[static_cast<std::size_t>(e.Target->Index)]);
          if (nullable(e.Target)) sequence(e, f);
          break;
      }
      if (first[static_cast<std::size_t>(e.Index)].Merge(f)) changed = true;
    }
  }
  return first;
}

std::vector<TvxFirstChars> TvxGrammar::SkipChars(const TvxTokenStarts& Starts) const {
  std::vector<TvxFirstChars> first = FirstChars(Starts);
  for (const TvxGrammarElement& e : FElements)
    if (!e.Skippable) first[static_cast<std::size_t>(e.Index)].AddAll();
  return first;
}

}  // namespace vx
