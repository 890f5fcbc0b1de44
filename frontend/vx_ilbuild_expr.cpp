// The builder's expressions, set constructors and designators.
//
// Expressions are not parsed here: the IL holds their items in source order and
// the expression tree shapes itself by operator priority. Designators are where
// names are resolved: each step of a path is tied, now, to the item it invokes —
// a variable, routine, class, member helper, array or string helper, component
// or automation member — so that running a path looks nothing up by name. A
// step that cannot be resolved yet (a member of a value that holds nothing while
// the program is built) keeps a copy of the path's IL and is built on first use.
#include <algorithm>
#include <memory>

#include "engine/vx_builtin_helpers.h"
#include "engine/vx_classvar.h"
#include "engine/vx_designator.h"
#include "engine/vx_iconst.h"
#include "engine/vx_idisp.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_itools.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_ilbuild.h"
#include "rtl/vx_components.h"
#include "rtl/vx_object.h"

namespace vx {

namespace {

// The specialised class D's contents belong in (empty, for D to take them
// over), or nullptr when D's own class is the one.
TvxDesignator* NewSpecialised(const TvxDesignator* D) {
  switch (D->Kind()) {
    case dkVariable: return new TvxVariableDesignator(D->Program());
    case dkStringArray: return new TvxStringDesignator(D->Program());
    case dkArray: return new TvxArrayDesignator(D->Program());
    default:
      if (TvxCallDesignator::Fits(D)) return new TvxCallDesignator(D->Program());
      if (TvxMethodCallDesignator::Fits(D)) return new TvxMethodCallDesignator(D->Program());
      return nullptr;
  }
}

// A designator built in place, moved to the heap: into its specialised class
// (Specialise) or a plain one, with its saved form, if any.
TvxDesignator* Detached(TvxDesignator& D, bool Specialise) {
  TvxDesignator* s = Specialise ? NewSpecialised(&D) : nullptr;
  if (!s) s = new TvxDesignator(D.Program());
  s->Borrow(&D);
  if (D.LateBindingXmlSource()) s->SetLateBindingXmlSource(D.ReleaseLateBindingXmlSource());
  return s;
}

}  // namespace

TvxDesignator* vxSpecialiseDesignator(TvxDesignator* D) {
  TvxDesignator* s = NewSpecialised(D);
  if (!s) return D;
  s->Borrow(D);
  delete D;
  return s;
}

namespace {

// «line:column» without raising: (0, 0) for anything else.
TPoint PositionPoint(std::u16string_view v) {
  TPoint p{0, 0};
  const std::size_t colon = v.find(u':');
  if (colon == std::u16string_view::npos || colon == 0 || colon + 1 >= v.size()) return p;
  std::int64_t y = 0, x = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    if (v[i] < u'0' || v[i] > u'9' || y > 1000000000) return TPoint{0, 0};
    y = y * 10 + (v[i] - u'0');
  }
  for (std::size_t i = colon + 1; i < v.size(); ++i) {
    if (v[i] < u'0' || v[i] > u'9' || x > 1000000000) return TPoint{0, 0};
    x = x * 10 + (v[i] - u'0');
  }
  p.X = static_cast<int>(x);
  p.Y = static_cast<int>(y);
  return p;
}

// The position an attribute holds, read in place (every expression has two);
// a text with character references is decoded by GetProp.
TPoint PropPoint(const TvxXMLItem* xi, std::u16string_view Name) {
  int line, column;
  if (xi->PositionOf(Name.size() == 4, line, column)) return TPoint{column, line};
  std::u16string_view raw;
  if (!xi->PropView(Name, raw)) return TPoint{0, 0};
  if (raw.find(u'&') != std::u16string_view::npos) return PositionPoint(xi->GetProp(Name).view());
  return PositionPoint(raw);
}

// The source text an expression came from: from its first token (pos) to just
// after its last (pos1), in the main text of the last translation. Empty when
// the program was built from IL alone.
TvxSourceSpan SourceSpan(const TvxParser& Lexer, const TvxSourceSpan& Whole, const TvxXMLItem* xi) {
  const TvxSourceText* text = Whole.Source();
  const int size = text ? text->Size() : 0;
  if (size == 0) return {};
  int from = Lexer.GetPlainPosition(PropPoint(xi, u"pos"));
  int to = Lexer.GetPlainPosition(PropPoint(xi, u"pos1"));
  if (from < 0 || to < 0) return {};
  if (from < 1) from = 1;
  if (to > size + 1) to = size + 1;
  if (to <= from) return {};
  return TvxSourceSpan(text, from - 1, to - from);
}

// Operator texts are ASCII; they are matched in lower case.
String LowerAscii(const String& s) {
  const std::u16string_view v = s.view();
  if (std::none_of(v.begin(), v.end(), [](char16_t ch) { return ch >= u'A' && ch <= u'Z'; })) return s;
  std::u16string r(v);
  for (char16_t& ch : r)
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch + 32);
  return String(r);
}

// Hands the items of an expr element to the expression in source order; a
// nested expr is spliced into the same sequence (its brackets are op items).
void AddExpressionItems(TvxILParser& P, TvxExpression* E, TvxXMLItem* xi, TvxScript* Prog) {
  TvxBuildDepth depth(P);
  const std::size_t n = xi->Children().size();
  for (std::size_t i = 0; i < n; ++i) {
    TvxXMLItem* c = (*xi)[i];
    P.ErrorPos(c);
    E->SetSourcePos(P.FErrorPos);
    if (vxNameIs(c, u"op")) {
      // A dangling operator at the end is dropped; a closing bracket never is.
      const String op = LowerAscii(c->GetProp(u"text"));
      if (op == u")" || i + 1 < n) E->AddOperator(op);
    } else if (vxNameIs(c, u"number") || vxNameIs(c, u"string")) {
      E->AddConst(ParserStringToVariant(c->GetProp(u"text")));
    } else if (vxNameIs(c, u"dsgn")) {
      E->AddDesignator(P.DoDesignator(c, Prog, emNone));
    } else if (vxNameIs(c, u"set")) {
      E->AddSet(P.DoSet(c, Prog));
    } else if (vxNameIs(c, u"new")) {
      E->AddDesignator(P.DoDesignator(c->Items(0), Prog, emCreate));
    } else if (vxNameIs(c, u"expr")) {
      AddExpressionItems(P, E, c, Prog);
    }
  }
}

// What a reference holds while the program is built. Variables and parameters
// are read; an item that computes its value (a routine, a helper, a class) is
// not run for it: its stored value, normally Null, stands in, so what follows
// it is bound late.
Variant HeldValue(TvxCustomVariable* Item) {
  if (vxAs<TvxVariable>(Item) || vxAs<TvxParamItem>(Item)) return Item->GetValue();
  return Item->PValue();
}

// A value that refers to no object yet: nothing, or nil.
bool HoldsNothing(const Variant& V) {
  if (V.IsNull() || V.IsEmpty()) return true;
  return V.IsOrdinal() && V.AsInt64() == 0;
}

// The live object a value refers to, or nullptr.
TObject* LiveObject(const Variant& V) {
  if (!V.IsOrdinal()) return nullptr;
  return vxTryHandleToObject(V.AsInt64());
}

std::unique_ptr<TvxLateBindingSource> CopyOf(const TvxXMLItem* xi) { return std::make_unique<TvxILLateSource>(xi); }

enum class WithLookup { None, Found, Late };

// The first name of a path, tried against the active with statements from the
// innermost out (only those of the scope being built). A with on a Variant
// defers the whole path: at run time its hidden variable holds the object.
WithLookup FindInWithList(TvxILParser& P, TvxDesignator* D, TvxXMLItem* xi, TvxScript* Prog, const String& Name) {
  TStringList& withList = *P.FWithList;
  for (int k = withList.Count() - 1; k >= 0; --k) {
    auto* with = static_cast<TvxWithStmt*>(withList.Objects(k));
    TvxCustomVariable* var = with->Variable();
    if (Prog->FindLocal(var->Name()) != var) continue;
    TvxDesignatorItem* first = D->Items(0);
    if (var->Typ() == fvtVariant) {
      if (Prog->Find(Name)) return WithLookup::None;
      first->FRef = var;
      D->Finalize();
      auto copy = std::make_unique<TvxILLateSource>(xi);
      auto* node = new TvxXMLItem();
      node->SetName(u"node");
      node->SetProp(u"text", var->Name());
      node->SetProp(u"pos", first->FSourcePos.Text());
      copy->Item.InsertItem(0, node);
      D->SetLateBindingXmlSource(std::move(copy));
      return WithLookup::Late;
    }
    TvxClassVariable* cls = P.FindClass(var->TypeName());
    if (TvxCustomHelper* member = cls->Find(Name, true)) {
      first->FRef = var;
      D->Add(new TvxDesignatorItem(member, first->FSourcePos));
      return WithLookup::Found;
    }
  }
  return WithLookup::None;
}

// From child From on, every member of an automation object gets a helper of
// its own; indexes are passed as arguments of the member before them.
void CreateOLEHelpers(TvxILParser& P, TvxDesignator* D, TvxXMLItem* xi, std::size_t From, TvxScript* Prog) {
  for (std::size_t i = From; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    P.ErrorPos(c);
    if (vxNameIs(c, u"node")) {
      const String text = c->GetProp(u"text");
      if (text == u"[") continue;
      auto* helper = new TvxOLEHelper(text);
      Prog->Add(String(), helper);
      D->Add(new TvxDesignatorItem(helper, P.FErrorPos));
    } else if (vxNameIs(c, u"expr")) {
      std::unique_ptr<TvxExpression> e(P.DoExpression(c, Prog));
      TvxDesignatorItem* last = D->Items(D->Count() - 1);
      last->Add(e.release());
      if (auto* helper = vxAs<TvxOLEHelper>(last->FRef))
        helper->Add(new TvxParamItem(String(), fvtVariant, String(), false, false));
    }
  }
}

// Every step gets exactly one argument per parameter of its item: too few or
// too many is an error, missing optional ones are filled with their defaults,
// and each argument must be assignable to its parameter.
void CheckArguments(TvxILParser& P, TvxDesignator* D) {
  for (int i = 0; i < D->Count(); ++i) {
    TvxDesignatorItem* step = D->Items(i);
    TvxCustomVariable* ref = step->FRef;
    if (!ref || vxAs<TvxDesignator>(ref)) continue;
    P.FErrorPos = step->FSourcePos;
    const int args = step->Count(), params = ref->Count();
    if (args < ref->GetNumberOfRequiredParams()) vxBuildFail(SNotEnoughParams);
    if (args > params) vxBuildFail(STooManyParams);
    for (int k = args; k < params; ++k) {
      TvxParamItem* param = ref->Params(k);
      auto e = std::make_unique<TvxExpression>(P.FProgram);
      e->AddConstWithType(param->DefValue(), param->Typ());
      e->Finalize();
      step->Add(e.release());
    }
    for (int k = 0; k < params; ++k) {
      TvxCustomExpression* arg = step->Items(k);
      if (!arg->Position().empty()) P.FErrorPos = arg->Position();
      P.CheckTypeCompatibility(ref->Params(k), arg);
    }
  }
}

}  // namespace

TvxExpression* TvxILParser::DoExpression(TvxXMLItem* xi, TvxScript* Prog) {
  TvxBuildDepth depth(*this);
  auto e = std::make_unique<TvxExpression>(FProgram);
  AddExpressionItems(*this, e.get(), xi, Prog);
  e->SetSource(SourceSpan(*FParser, FSourceText, xi));
  if (const TvxExpression::TError error = e->Finalize()) {
    if (!error.Pos.empty()) FErrorPos = error.Pos;
    vxBuildFail(error.Msg.view());
  }
  return e.release();
}

// «[1, 3..5]» gives the entries 1, 3, a gap, 5.
TvxSetExpression* TvxILParser::DoSet(TvxXMLItem* xi, TvxScript* Prog) {
  auto s = std::make_unique<TvxSetExpression>();
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    if (vxNameIs(c, u"expr"))
      s->Add(DoExpression(c, Prog));
    else if (vxNameIs(c, u"range"))
      s->Add(nullptr);
  }
  return s.release();
}

// The walk over a dsgn element: each node becomes a step whose item is decided
// by the item of the step before (its kind, and for a Variant the value it
// holds now); each expr becomes an argument or index of the last step.
TvxDesignator* TvxILParser::DoDesignator(TvxXMLItem* xi, TvxScript* Prog, TvxEmitOp EmitOp) {
  TvxBuildDepth depth(*this);
  // The path is built in place and moved, once complete, into a designator of
  // the class it turns out to need.
  TvxDesignator path(Prog);
  TvxDesignator* d = &path;
  const std::size_t n = xi->Children().size();
  for (std::size_t i = 0; i < n; ++i) {
    TvxXMLItem* c = (*xi)[i];
    ErrorPos(c);

    if (vxNameIs(c, u"expr")) {
      if (d->Count() == 0) vxBuildFail(SVarRequired);
      std::unique_ptr<TvxExpression> e(DoExpression(c, Prog));
      d->Items(d->Count() - 1)->Add(e.release());
      continue;
    }

    if (vxNameIs(c, u"addr")) {
      // «@Name» stands for the routine's name as a text; the name is not resolved.
      if (n != 2) vxBuildFail(SVarRequired);
      auto* text = new TvxStringVariable(String(), fvtString, u"String");
      Prog->Add(String(), text);
      text->SetValue(Variant((*xi)[1]->GetProp(u"text")));
      d->Add(new TvxDesignatorItem(text, FErrorPos));
      break;
    }

    if (!vxNameIs(c, u"node")) continue;
    const String text = c->GetProp(u"text");
    auto* item = new TvxDesignatorItem(nullptr, FErrorPos);
    d->Add(item);

    if (d->Count() == 1) {
      const WithLookup with = FindInWithList(*this, d, xi, Prog, text);
      if (with == WithLookup::Late) return Detached(path, false);
      if (with == WithLookup::None) item->FRef = FindVar(Prog, text);
      if (EmitOp == emCreate) {
        auto* cls = vxAs<TvxClassVariable>(d->Items(d->Count() - 1)->FRef);
        if (!cls) vxBuildFail(SClassRequired);
        TvxCustomHelper* create = cls->Find(u"Create", true);
        if (!create) vxBuildFailName(SIdUndeclared, u"Create");
        d->Add(new TvxDesignatorItem(create, FErrorPos));
      }
      continue;
    }

    TvxDesignatorItem* prior = d->Items(d->Count() - 2);
    TvxCustomVariable* priorRef = prior->FRef;
    if (!priorRef) vxBuildFailName(SIdUndeclared, text);
    auto* method = vxAs<TvxMethodHelper>(priorRef);
    const bool indexCall = method && method->IndexMethod() && !prior->FFlag;
    TvxVarType kind = priorRef->Typ();
    String className = priorRef->TypeName();

    if (kind == fvtVariant && !indexCall) {
      const Variant held = HeldValue(priorRef);
      if (HoldsNothing(held)) {
        // Nothing to resolve against yet: the rest of the path waits for its first use.
        d->DeleteLast();
        d->Finalize();
        d->SetLateBindingXmlSource(CopyOf(xi));
        return Detached(path, false);
      }
      if (held.IsString()) {
        kind = fvtString;
      } else if (held.VarType() == varDispatch) {
        d->DeleteLast();
        CreateOLEHelpers(*this, d, xi, i, Prog);
        d->Finalize();
        return Detached(path, false);
      } else if (held.IsArray()) {
        if (text != u"[") vxBuildFail(SIndexRequired);
        item->FRef = FindVar(Prog, u"__ArrayHelper");
        continue;
      } else {
        // Anything else must be a live object; its class decides the member.
        TObject* obj = LiveObject(held);
        if (!obj) vxBuildFail(SClassRequired);
        kind = fvtClass;
        className = obj->ClassName();
        priorRef->SetTypeName(className);
      }
    }

    if (indexCall) {
      // The index of an indexed property becomes the arguments of its accessor.
      prior->FFlag = true;
      d->DeleteLast();
      FErrorPos = prior->FSourcePos;
      if (text != u"[") vxBuildFail(SIndexRequired);
      continue;
    }

    if (kind == fvtConstructor && d->Count() >= 3) {
      // A constructor call yields an object of the class it was called on.
      TvxCustomVariable* cls = d->Items(d->Count() - 3)->FRef;
      if (cls) {
        kind = fvtClass;
        className = cls->TypeName().empty() ? cls->Name() : cls->TypeName();
      }
    }

    if (kind == fvtString) {
      if (text != u"[") vxBuildFail(SStringError);
      item->FRef = FindVar(Prog, u"__StringHelper");
    } else if (kind == fvtClass) {
      TvxClassVariable* cls = FindClass(className);
      if (text == u"[") {
        item->FFlag = true;
        item->FRef = cls->DefProperty();
        if (!item->FRef) vxBuildFail(vxFormatMessage(SClassError, className.view()).view());
        continue;
      }
      item->FRef = cls->Find(text, false);
      if (item->FRef) continue;
      const Variant held = HeldValue(priorRef);
      if (HoldsNothing(held) && !Prog->IsRunning() && Prog->UseClassLateBinding()) {
        while (d->Count() > 1) d->DeleteLast();
        d->Finalize();
        d->SetTyp(fvtVariant);
        d->SetTypeName(String());
        d->SetLateBindingXmlSource(CopyOf(xi));
        return Detached(path, false);
      }
      if (auto* owner = vxAs<TComponent>(LiveObject(held)))
        if (TComponent* component = owner->FindComponent(text)) item->FRef = cls->AddComponent(component);
      if (!item->FRef) vxBuildFailName(SIdUndeclared, text);
    } else if (kind == fvtArray) {
      // A declared array's element helper; any other array value goes
      // through the shared one.
      TvxCustomVariable* helper = priorRef->RefItem();
      item->FRef = vxAs<TvxCustomHelper>(helper) ? helper : FindVar(Prog, u"__ArrayHelper");
    } else {
      vxBuildFail(SArrayRequired);
    }
  }

  if (d->Count() == 0) vxBuildFail(SVarRequired);
  if (EmitOp == emFree) {
    TvxCustomVariable* last = d->Items(d->Count() - 1)->FRef;
    if (!last || (last->Typ() != fvtClass && last->Typ() != fvtVariant)) vxBuildFail(SClassRequired);
    TvxCustomHelper* free = FindClass(u"TObject")->Find(u"Free", true);
    if (!free) vxBuildFailName(SIdUndeclared, u"Free");
    d->Add(new TvxDesignatorItem(free, FErrorPos));
  }
  d->Finalize();
  std::unique_ptr<TvxDesignator> result(Detached(path, true));
  CheckArguments(*this, result.get());
  return result.release();
}

}  // namespace vx
