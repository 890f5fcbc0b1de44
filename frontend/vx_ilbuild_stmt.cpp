// The builder's statements: one builder per statement element of the IL, each
// appending its statement object to the list it is given. Declarations that
// stand among statements are handed to the declaration builders.
//
// A statement is complete before it joins its list: when building one of its
// parts fails, the statement goes with the error and the list holds only what
// was built before it. Every statement built registers its line as executable.
#include <memory>
#include <string>

#include "engine/vx_iconst.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_procs.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_ilbuild.h"

namespace vx {

namespace {

// The elements of a list that are statements (or declarations), built in order.
// Nothing reads a statement's IL once it is built: when the build consumes the
// IL, each statement of the main program goes then, at any depth, but for an
// empty copy (a routine's go with the routine).
void BuildChildren(TvxILParser& P, TvxXMLItem* xi, std::size_t From, TvxScript* Prog, TvxStatement* List) {
  const bool release = P.FReleaseBuilt && P.FProgRoot && !P.FProgRoot->Parent();
  for (std::size_t i = From; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    P.DoStmt(c, Prog, List);
    if (release) {
      c->Clear();
      if (c->InArena()) xi->ReplaceByShell(static_cast<int>(i));
    }
  }
}

// The child at Index; a missing one is malformed IL.
TvxXMLItem* Child(TvxXMLItem* xi, std::size_t Index) { return xi->Items(static_cast<int>(Index)); }

template <class T>
std::unique_ptr<T> NewStmt(TvxILParser& P, TvxXMLItem* xi, TvxScript* Prog) {
  return std::make_unique<T>(Prog, P.PropPos(xi), P.FUnitName);
}

// Appends the finished statement and records its line.
template <class T>
void Append(TvxILParser& P, TvxStatement* List, std::unique_ptr<T> Stmt) {
  const TvxSourcePos pos = Stmt->Position();
  List->Add(Stmt.release());
  P.FProgram->AddCodeLine(P.FUnitName, pos);
}

}  // namespace

void TvxILParser::DoStmt(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  TvxBuildDepth depth(*this);
  using Builder = void (TvxILParser::*)(TvxXMLItem*, TvxScript*, TvxStatement*);
  static constexpr struct {
    std::u16string_view Name;
    Builder Build;
  } kBuilders[] = {
      {u"assignstmt", &TvxILParser::DoAssign},     {u"callstmt", &TvxILParser::DoCall},
      {u"ifstmt", &TvxILParser::DoIf},             {u"casestmt", &TvxILParser::DoCase},
      {u"forstmt", &TvxILParser::DoFor},           {u"vbforstmt", &TvxILParser::DoVbFor},
      {u"cppforstmt", &TvxILParser::DoCppFor},     {u"whilestmt", &TvxILParser::DoWhile},
      {u"repeatstmt", &TvxILParser::DoRepeat},     {u"trystmt", &TvxILParser::DoTry},
      {u"break", &TvxILParser::DoBreak},           {u"continue", &TvxILParser::DoContinue},
      {u"exit", &TvxILParser::DoExit},             {u"return", &TvxILParser::DoReturn},
      {u"with", &TvxILParser::DoWith},             {u"delete", &TvxILParser::DoDelete},
      {u"compoundstmt", &TvxILParser::DoCompoundStmt}, {u"var", &TvxILParser::DoVar},
  };
  for (const auto& b : kBuilders) {
    if (vxNameIs(xi, b.Name)) {
      (this->*b.Build)(xi, Prog, Statement);
      return;
    }
  }
  if (vxNameIs(xi, u"uses"))
    DoUses(xi, Prog);
  else if (vxNameIs(xi, u"const"))
    DoConst(xi, Prog);
  else if (vxNameIs(xi, u"procedure"))
    DoProc2(xi, Prog);
  else if (vxNameIs(xi, u"function"))
    DoFunc2(xi, Prog);
  // Anything else (a program's types table, leaves of a routine heading) is no statement.
}

// A block is no object of its own: its statements join the enclosing list.
void TvxILParser::DoCompoundStmt(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  BuildChildren(*this, xi, 0, Prog, Statement);
}

// «x := e», or a compound assignment: written so by the source's dialect, or
// found by the expression in the form «x := x op e».
void TvxILParser::DoAssign(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  String modificator;  // the one the IL gives, if it gives one
  bool given = false;
  std::unique_ptr<TvxDesignator> d(DoDesignator(Child(xi, 0), Prog, emNone));
  TvxXMLItem* value = Child(xi, 1);
  if (vxNameIs(value, u"modificator")) {
    modificator = value->GetProp(u"text");
    given = true;
    value = Child(xi, 2);
  }
  std::unique_ptr<TvxExpression> e(DoExpression(value, Prog));
  if (d->IsReadOnly()) vxBuildFail(SLeftCantAssigned);
  CheckTypeCompatibility(d.get(), e.get());
  if (!given || modificator == u" ") modificator = e->Optimize(d.get());

  std::unique_ptr<TvxAssignmentStmt> st;
  switch (modificator.empty() ? u' ' : modificator[0]) {
    case u'*':
      st = NewStmt<TvxAssignMulStmt>(*this, xi, Prog);
      break;
    case u'+':
      st = NewStmt<TvxAssignPlusStmt>(*this, xi, Prog);
      break;
    case u'-':
      st = NewStmt<TvxAssignMinusStmt>(*this, xi, Prog);
      break;
    case u'/':
      st = NewStmt<TvxAssignDivStmt>(*this, xi, Prog);
      break;
    default:
      st = NewStmt<TvxAssignmentStmt>(*this, xi, Prog);
  }
  // A lone variable is the target itself: its path is made only if asked for.
  if (TvxCustomVariable* var = d->LoneVariable())
    st->SetTargetVariable(var, d->Items(0)->FSourcePos);
  else
    st->SetDesignator(d.release());
  st->SetExpression(e.release());
  st->Optimize();
  Append(*this, Statement, std::move(st));
}

// A call for its effect; a second child's text «+» or «-» makes it an
// increment or decrement of the designator.
void TvxILParser::DoCall(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxCallStmt>(*this, xi, Prog);
  st->SetDesignator(DoDesignator(Child(xi, 0), Prog, emNone));
  if (xi->Count() > 1) {
    st->SetModificator(Child(xi, 1)->GetProp(u"text"));
    if (st->Designator()->IsReadOnly()) vxBuildFail(SLeftCantAssigned);
  }
  Append(*this, Statement, std::move(st));
}

void TvxILParser::DoIf(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxIfStmt>(*this, xi, Prog);
  st->SetCondition(DoExpression(Child(xi, 0), Prog));
  for (std::size_t i = 1; i < xi->Children().size(); ++i) {
    TvxXMLItem* branch = (*xi)[i];
    if (vxNameIs(branch, u"thenstmt"))
      BuildChildren(*this, branch, 0, Prog, st.get());
    else if (vxNameIs(branch, u"elsestmt"))
      BuildChildren(*this, branch, 0, Prog, st->ElseStmt());
  }
  Append(*this, Statement, std::move(st));
}

// A selector without a statement is dropped, so its values reach the else part.
void TvxILParser::DoCase(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxCaseStmt>(*this, xi, Prog);
  st->SetCondition(DoExpression(Child(xi, 0), Prog));
  const std::size_t n = xi->Children().size();
  for (std::size_t i = 1; i < n; ++i) {
    TvxXMLItem* c = (*xi)[i];
    if (!vxNameIs(c, u"caseselector") || c->Count() != 2) continue;
    auto selector = NewStmt<TvxCaseSelector>(*this, c, Prog);
    selector->SetSetExpression(DoSet(Child(c, 0), Prog));
    DoStmt(Child(c, 1), Prog, selector.get());
    st->Add(selector.release());
  }
  if (n > 1 && !vxNameIs((*xi)[n - 1], u"caseselector")) DoStmt((*xi)[n - 1], Prog, st->ElseStmt());
  Append(*this, Statement, std::move(st));
}

namespace {

// A counting loop's variable: a plain or text variable object of a numeric
// kind (its text kind fails the second test).
TvxCustomVariable* LoopVariable(TvxILParser& P, TvxXMLItem* Ident, TvxScript* Prog) {
  P.ErrorPos(Ident);
  TvxCustomVariable* v = P.FindVar(Prog, Ident->GetProp(u"text"));
  const bool numeric = v->Typ() == fvtInt || v->Typ() == fvtFloat || v->Typ() == fvtVariant || v->Typ() == fvtInt64;
  if (!vxAs<TvxVariable>(v) || !numeric) vxBuildFail(SForError);
  return v;
}

}  // namespace

void TvxILParser::DoFor(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxForStmt>(*this, xi, Prog);
  TvxCustomVariable* var = LoopVariable(*this, Child(xi, 0), Prog);
  st->SetVariable(var);
  st->SetBeginValue(DoExpression(Child(xi, 1), Prog));
  CheckTypeCompatibility(var, st->BeginValue());
  std::size_t at = 2;
  if (vxNameIs(Child(xi, at), u"downto")) {
    st->SetDown(true);
    ++at;
  }
  st->SetEndValue(DoExpression(Child(xi, at), Prog));
  CheckTypeCompatibility(var, st->EndValue());
  if (at + 1 < xi->Children().size()) DoStmt((*xi)[at + 1], Prog, st.get());
  Append(*this, Statement, std::move(st));
}

void TvxILParser::DoVbFor(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxVbForStmt>(*this, xi, Prog);
  TvxCustomVariable* var = LoopVariable(*this, Child(xi, 0), Prog);
  st->SetVariable(var);
  st->SetBeginValue(DoExpression(Child(xi, 1), Prog));
  CheckTypeCompatibility(var, st->BeginValue());
  st->SetEndValue(DoExpression(Child(xi, 2), Prog));
  CheckTypeCompatibility(var, st->EndValue());
  std::size_t at = 3;
  if (xi->Count() >= 4 && vxNameIs(Child(xi, 3), u"expr")) {
    st->SetStep(DoExpression(Child(xi, 3), Prog));
    CheckTypeCompatibility(var, st->Step());
    ++at;
  }
  if (at < xi->Children().size()) DoStmt((*xi)[at], Prog, st.get());
  Append(*this, Statement, std::move(st));
}

void TvxILParser::DoCppFor(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxCppForStmt>(*this, xi, Prog);
  DoStmt(Child(xi, 0), Prog, st->FirstStmt());
  st->SetExpression(DoExpression(Child(xi, 1), Prog));
  DoStmt(Child(xi, 2), Prog, st->SecondStmt());
  DoStmt(Child(xi, 3), Prog, st.get());
  Append(*this, Statement, std::move(st));
}

void TvxILParser::DoWhile(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxWhileStmt>(*this, xi, Prog);
  st->SetCondition(DoExpression(Child(xi, 0), Prog));
  if (xi->Count() > 1) DoStmt(Child(xi, 1), Prog, st.get());
  Append(*this, Statement, std::move(st));
}

// The condition is the last child, or the one before a final «inverse» marker
// (a loop that runs while the condition holds).
void TvxILParser::DoRepeat(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxRepeatStmt>(*this, xi, Prog);
  std::size_t cond = xi->Children().size();
  if (cond > 0 && vxNameIs((*xi)[cond - 1], u"inverse")) {
    st->SetInverseCondition(true);
    --cond;
  }
  if (cond == 0) Child(xi, xi->Children().size());  // no condition: malformed IL, a list error
  --cond;
  for (std::size_t i = 0; i < cond; ++i) DoStmt((*xi)[i], Prog, st.get());
  st->SetCondition(DoExpression((*xi)[cond], Prog));
  Append(*this, Statement, std::move(st));
}

void TvxILParser::DoTry(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxTryStmt>(*this, xi, Prog);
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    if (vxNameIs(c, u"exceptstmt")) {
      st->SetIsExcept(true);
      BuildChildren(*this, c, 0, Prog, st->ExceptStmt());
    } else if (vxNameIs(c, u"finallystmt")) {
      BuildChildren(*this, c, 0, Prog, st->ExceptStmt());
    } else {
      DoStmt(c, Prog, st.get());
    }
  }
  Append(*this, Statement, std::move(st));
}

void TvxILParser::DoBreak(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  Append(*this, Statement, NewStmt<TvxBreakStmt>(*this, xi, Prog));
}

void TvxILParser::DoContinue(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  Append(*this, Statement, NewStmt<TvxContinueStmt>(*this, xi, Prog));
}

void TvxILParser::DoExit(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  Append(*this, Statement, NewStmt<TvxExitStmt>(*this, xi, Prog));
}

// «return value» is «Result := value» followed by an exit.
void TvxILParser::DoReturn(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  if (xi->Count() == 1) {
    const String pos = PropPos(Child(xi, 0)).Text();
    auto* target = new TvxXMLItem();
    target->SetName(u"dsgn");
    target->SetProp(u"pos", pos);
    TvxXMLItem* node = target->Add();
    node->SetName(u"node");
    node->SetProp(u"text", u"Result");
    node->SetProp(u"pos", pos);
    xi->InsertItem(0, target);
    DoAssign(xi, Prog, Statement);
  }
  DoExit(xi, Prog, Statement);
}

// Each with designator gets a hidden variable «_WithList_N» and a with
// statement that stores the designator's value in it; the controlled
// statement follows them in the same list. While it is built, first names of
// paths are looked up among the members of the with objects.
void TvxILParser::DoWith(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  struct Pop {
    TStringList& list;
    int count;
    ~Pop() {
      while (list.Count() > count) list.Delete(list.Count() - 1);
    }
  } pop{*FWithList, FWithList->Count()};

  // The designators come first; the controlled statement, when there is one,
  // is the last child. An empty one («with x do ;») leaves no element, and then
  // the last designator is a designator all the same.
  const std::size_t n = xi->Children().size();
  const bool hasBody = n > 0 && !vxNameIs((*xi)[n - 1], u"dsgn");
  const std::size_t designators = hasBody ? n - 1 : n;
  for (std::size_t i = 0; i < designators; ++i) {
    std::unique_ptr<TvxDesignator> d(DoDesignator((*xi)[i], Prog, emNone));
    if (d->Typ() != fvtClass && d->Typ() != fvtVariant) vxBuildFail(SClassRequired);
    String name;
    for (int k = 0;; ++k) {
      name = u"_WithList_" + String::fromAscii(std::to_string(k));
      if (!Prog->FindLocal(name) && FWithList->IndexOf(name) < 0) break;
    }
    auto* var = new TvxVariable(name, d->Typ(), d->TypeName());
    Prog->Add(name, var);
    auto st = NewStmt<TvxWithStmt>(*this, xi, Prog);
    st->SetVariable(var);
    st->SetDesignator(d.release());
    TvxWithStmt* with = st.get();
    Statement->Add(st.release());
    FWithList->AddObject(name, with);
  }
  if (hasBody) DoStmt((*xi)[n - 1], Prog, Statement);
  FProgram->AddCodeLine(FUnitName, PropPos(xi));
}

// «delete x» calls x.Free.
void TvxILParser::DoDelete(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  auto st = NewStmt<TvxCallStmt>(*this, xi, Prog);
  st->SetDesignator(DoDesignator(Child(xi, 0), Prog, emFree));
  Append(*this, Statement, std::move(st));
}

}  // namespace vx
