// Reading a grammar document into interpretable elements (see vx_ilgrammar.h).
#include "frontend/vx_ilgrammar.h"

#include <utility>

#include "frontend/vx_xml.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

struct TvxKindName {
  const char16_t* Name;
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

TvxGrammarKind KindOf(const String& Name) {
  String lower = AnsiLowerCase(Name.view());
  for (const TvxKindName& k : kKinds)
    if (lower == k.Name) return k.Kind;
  return TvxGrammarKind::Reference;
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
  for (TvxGrammarElement* ref : FReferences) ref->Target = FindRule(ref->Name);
  for (TvxGrammarElement& e : FElements) {
    if (e.Kind == TvxGrammarKind::Switch || e.Kind == TvxGrammarKind::OptionalSwitch) continue;  // alternatives
    for (size_t i = 0; i + 1 < e.Children.size(); ++i) {
      const TvxGrammarElement* next = e.Children[i + 1];
      e.Children[i]->MemberDot = e.Children[i]->Kind == TvxGrammarKind::Char && e.Children[i]->Text == u"." &&
                                 next->Kind == TvxGrammarKind::Keyword && next->Text.empty();
    }
  }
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
  work.push_back({Item, top});
  bool first = true;
  while (!work.empty()) {
    auto [item, e] = work.back();
    work.pop_back();
    e->Name = item->Name();
    e->Kind = first && IsRule ? TvxGrammarKind::Rule : KindOf(item->Name());
    first = false;

    const bool isLoop = e->Kind == TvxGrammarKind::Loop || e->Kind == TvxGrammarKind::OptionalLoop;
    e->Text = AnsiLowerCase(item->GetProp(u"text").view());
    e->Node = AnsiLowerCase(item->GetProp(u"node").view());
    e->Add = item->GetProp(u"add");
    e->AddText = item->GetProp(u"addtext");
    String skip = item->GetProp(u"skip");
    e->SkipSpaces = !(e->Kind == TvxGrammarKind::Char && skip == u"0");
    e->LoopSkip = isLoop && skip == u"1";
    e->Term = item->GetProp(u"term") == u"1";
    String err = item->GetProp(u"err");
    e->HasErr = !err.empty();
    if (e->HasErr) {
      TvxXMLItem* message = Child(Errors, err);
      if (message) e->ErrMsg = message->GetProp(u"text");
    }
    if (e->Kind == TvxGrammarKind::FRString) {
      // Only err means something on an angle-bracket text.
      e->Text.clear();
      e->Node.clear();
      e->Add.clear();
      e->AddText.clear();
    }
    e->NodeIsExpr = e->Node == u"expr";
    e->NodeIsUses = e->Node == u"uses";
    if (e->Kind == TvxGrammarKind::Reference) FReferences.push_back(e);

    const std::vector<TvxXMLItem*>& kids = item->Children();
    e->Children.reserve(kids.size());
    for (TvxXMLItem* kid : kids) {
      TvxGrammarElement* c = &FElements.emplace_back();
      e->Children.push_back(c);
      work.push_back({kid, c});
    }
  }
  return top;
}

}  // namespace vx
