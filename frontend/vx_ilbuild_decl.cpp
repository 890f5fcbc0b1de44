// The builder's declarations and scopes: programs and routine bodies in two
// passes, units, variables (with array bounds and initial values), constants,
// routine headings with their parameters, and the shared look-ups and checks.
//
// Scopes are script objects: the program being compiled, and one local scope
// per routine whose parent is the scope it was declared in. A name may shadow
// one of an enclosing scope but not repeat one of its own.
#include <memory>

#include "engine/vx_builtin_helpers.h"
#include "engine/vx_classvar.h"
#include "engine/vx_iconst.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_itools.h"
#include "engine/vx_procs.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_ilbuild.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

// The value a new variable starts with, by kind.
Variant InitialValue(TvxVarType Kind) {
  switch (Kind) {
    case fvtInt:
    case fvtFloat:
    case fvtClass:
    case fvtInt64:
      return Variant(std::int32_t{0});
    case fvtBool:
      return Variant(false);
    case fvtChar:
    case fvtString:
      return Variant(String());
    default:
      return Variant::Null();
  }
}

// The child of Types named Name (ignoring case), or nullptr; Types may be nullptr.
const TvxXMLItem* AliasOf(const TvxXMLItem* Types, const String& Name) {
  if (!Types) return nullptr;
  const int a = Types->Find(Name);
  return a < 0 ? nullptr : (*Types)[static_cast<std::size_t>(a)];
}

}  // namespace

// --- Shared look-ups and checks ----------------------------------------------------------

void TvxILParser::CheckIdent(TvxScript* Prog, const String& Name) {
  if (Prog->FindLocal(Name)) vxBuildFailName(SIdRedeclared, Name);
}

TvxClassVariable* TvxILParser::FindClass(const String& TypeName) {
  TvxClassVariable* cls = FProgram->FindClass(TypeName);
  if (!cls) vxBuildFailName(SUnknownType, TypeName);
  return cls;
}

void TvxILParser::CheckTypeCompatibility(TvxCustomVariable* Var1, TvxCustomVariable* Var2) {
  if (AssignCompatible(Var1, Var2, FProgram)) return;
  String m(SIncompatibleTypes);
  m.append(u": '");
  m.append(Var1->GetFullTypeName().view());
  m.append(u"', '");
  m.append(Var2->GetFullTypeName().view());
  m.append(u"'");
  vxBuildFail(m.view());
}

// In a dialect that needs no declarations an unknown name becomes a Variant
// variable of the main program, wherever it was first used.
TvxCustomVariable* TvxILParser::FindVar(TvxScript* Prog, const String& Name) {
  if (TvxCustomVariable* item = Prog->Find(Name)) return item;
  if (FNeedDeclareVars) vxBuildFailName(SIdUndeclared, Name);
  auto* v = new TvxVariable(Name, fvtVariant, String());
  FProgram->Add(Name, v);
  return v;
}

// The program's own alias table first, then the grammar's.
TvxVarType TvxILParser::FindType(String& Name) {
  const TvxXMLItem* alias = AliasOf(TypesOf(FProgRoot), Name);
  if (!alias) alias = AliasOf(TypesOf(FRoot), Name);
  if (alias) Name = alias->GetProp(u"type");
  const TvxVarType kind = StrToVarType(Name, FProgram);
  if (kind == fvtClass) FindClass(Name);
  return kind;
}

// A program element holds a declaration or statement per child, so its alias
// table is looked for once per element and build.
const TvxXMLItem* TvxILParser::TypesOf(const TvxXMLItem* Owner) {
  if (!Owner) return nullptr;
  auto [it, added] = FTypesOf.try_emplace(Owner, nullptr);
  if (added) {
    const int t = Owner->Find(u"types");
    if (t >= 0) it->second = (*Owner)[static_cast<std::size_t>(t)];
  }
  return it->second;
}

// --- Programs, units and routine bodies --------------------------------------------------

namespace {

// First pass: routine headings, also those that stand among statements.
void DeclareRoutines(TvxILParser& P, TvxXMLItem* xi, TvxScript* Prog) {
  TvxBuildDepth depth(P);
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    if (vxNameIs(c, u"procedure"))
      P.DoProc1(c, Prog);
    else if (vxNameIs(c, u"function"))
      P.DoFunc1(c, Prog);
    else if (vxNameIs(c, u"compoundstmt"))
      DeclareRoutines(P, c, Prog);
  }
}

}  // namespace

// All routines of one level are declared before any body of that level is
// built, so they may call each other in any order; variables and constants
// become known only when the second pass reaches them.
void TvxILParser::DoProgram(TvxXMLItem* xi, TvxScript* Prog) {
  TvxBuildDepth depth(*this);
  struct RestoreRoot {
    TvxXMLItem*& root;
    TvxXMLItem* saved;
    ~RestoreRoot() { root = saved; }
  } restore{FProgRoot, FProgRoot};
  FProgRoot = xi;
  DeclareRoutines(*this, xi, Prog);
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    DoStmt(c, Prog, Prog->Statement());
    // Nothing reads a routine's IL once its body is built. Freeing it here
    // keeps the IL of a large program and the objects built from it from
    // being in memory together.
    if (FReleaseBuilt && (vxNameIs(c, u"procedure") || vxNameIs(c, u"function"))) {
      FTypesOf.erase(c);
      c->Clear();
      // An element of the translation's arena would keep its chunk from going
      // back to the heap: an empty copy made on the heap takes its place.
      if (c->InArena()) xi->ReplaceByShell(static_cast<int>(i));
    }
  }
}

// A unit's declarations land in the scope of its uses clause, once per build.
// An error inside the unit leaves FUnitName naming it.
void TvxILParser::DoUses(TvxXMLItem* xi, TvxScript* Prog) {
  const String saved = FUnitName;
  FUnitName = xi->GetProp(u"unit");
  if (FUsesList->IndexOf(FUnitName) >= 0) {
    FUnitName = saved;
    return;
  }
  FUsesList->Add(FUnitName);
  String il;
  if (FProgram->OnGetILUnit) FProgram->OnGetILUnit(FProgram, FUnitName, il);
  if (!il.empty()) {
    TvxXMLDocument doc;
    TStringStream stream(il);
    doc.LoadFromStream(&stream);
    DoProgram(doc.Root(), Prog);
  } else {
    for (std::size_t i = 0; i < xi->Children().size(); ++i) DoProgram((*xi)[i], Prog);
  }
  FUnitName = saved;
}

// --- Variables and constants -------------------------------------------------------------

// Each variable is added after it was made, so its initial value cannot name it.
void TvxILParser::DoVar(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement) {
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    ErrorPos(c);
    if (!vxNameIs(c, u"ident")) continue;
    const String name = c->GetProp(u"text");
    CheckIdent(Prog, name);
    Prog->Add(name, CreateVar(xi, Prog, name, Statement, false, false));
  }
}

// The var element holds, in the Pascal order, the names, then the array
// dimensions, the type and the initial value shared by all of them; in the C
// order (type first) each name is followed by its own dimensions and value.
TvxCustomVariable* TvxILParser::CreateVar(TvxXMLItem* xi, TvxScript* Prog, const String& Name,
                                          TvxStatement* Statement, bool CreateParam, bool IsVarParam) {
  String typeName = u"Variant";
  const TvxSourcePos sourcePos = FErrorPos;
  bool cOrder = false;
  const int typeAt = xi->Find(u"type");
  if (typeAt >= 0) {
    TvxXMLItem* t = (*xi)[static_cast<std::size_t>(typeAt)];
    typeName = t->GetProp(u"text");
    ErrorPos(t);
    cOrder = typeAt == 0;
  }
  TvxVarType kind = FindType(typeName);
  Variant value = InitialValue(kind);

  std::size_t own = xi->Children().size();
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    if (AnsiSameText((*xi)[i]->GetProp(u"text").view(), Name.view())) {
      own = i;
      break;
    }
  }
  TvxXMLItem* init = nullptr;
  TvxArrayHelper* helper = nullptr;
  const TvxVarType elementKind = kind;
  for (std::size_t i = own + 1; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    if (cOrder && vxNameIs(c, u"ident")) break;
    if (vxNameIs(c, u"array") && !helper) {
      // Bounds are evaluated once, now: a name in a bound gives the value it
      // has while the program is built.
      std::vector<TVarArrayBound> bounds;
      for (std::size_t k = 0; k < c->Children().size(); ++k) {
        TvxXMLItem* dim = (*c)[k];
        if (!vxNameIs(dim, u"dim")) continue;
        std::unique_ptr<TvxExpression> first(DoExpression(dim->Items(0), Prog));
        const std::int32_t v1 = first->GetValue().AsInteger();
        if (dim->Count() == 2) {
          std::unique_ptr<TvxExpression> second(DoExpression(dim->Items(1), Prog));
          bounds.push_back({v1, second->GetValue().AsInteger()});
        } else {
          bounds.push_back({0, v1 - 1});
        }
      }
      if (bounds.empty()) bounds.push_back({0, 0});
      value = Variant::CreateArray(bounds);
      // The element helper: one required integer index per dimension.
      helper = new TvxArrayHelper(String(), elementKind, typeName);
      Prog->Add(String(), helper);
      for (std::size_t k = 0; k < bounds.size(); ++k)
        helper->Add(new TvxParamItem(String(), fvtInt, u"Integer", false, false));
      kind = fvtArray;
    } else if (vxNameIs(c, u"init")) {
      init = c;
      if (!Statement) {
        // A parameter's default value, checked against its declared type.
        std::unique_ptr<TvxExpression> e(DoExpression(c->Items(0), Prog));
        value = e->GetValue();
        TvxVariable probe(Name, kind, typeName);
        CheckTypeCompatibility(&probe, e.get());
      }
    }
  }

  std::unique_ptr<TvxCustomVariable> item;
  if (CreateParam)
    item = std::make_unique<TvxParamItem>(Name, kind, typeName, init != nullptr, IsVarParam);
  else if (kind == fvtChar || kind == fvtString)
    item = std::make_unique<TvxStringVariable>(Name, kind, typeName);
  else
    item = std::make_unique<TvxVariable>(Name, kind, typeName);
  item->SetValue(value);
  item->SetRefItem(helper);
  item->SetSourcePos(sourcePos);
  item->SetSourceUnit(FUnitName);
  item->OnGetVarValue = FProgram->OnGetVarValue;
  item->OnSetVarValue = FProgram->OnSetVarValue;

  // An initial value is an assignment at the head of the statement list, in
  // declaration order. It is checked before it joins the list, so a refused one
  // leaves nothing that refers to the item freed here.
  if (init && Statement) {
    std::unique_ptr<TvxExpression> e(DoExpression(init->Items(0), Prog));
    CheckTypeCompatibility(item.get(), e.get());
    auto plain = std::make_unique<TvxDesignator>(Prog);
    plain->Add(new TvxDesignatorItem(item.get(), sourcePos));
    plain->Finalize();
    std::unique_ptr<TvxDesignator> d(vxSpecialiseDesignator(plain.release()));
    auto st = std::make_unique<TvxAssignmentStmt>(Prog, PropPos(xi), FUnitName);
    st->SetDesignator(d.release());
    st->SetExpression(e.release());
    st->Optimize();
    Statement->Add(st.release());
  }
  return item.release();
}

void TvxILParser::DoConst(TvxXMLItem* xi, TvxScript* Prog) {
  TvxXMLItem* nameEl = xi->Items(0);
  ErrorPos(nameEl);
  const String name = nameEl->GetProp(u"text");
  const TvxSourcePos sourcePos = FErrorPos;
  CheckIdent(Prog, name);
  std::unique_ptr<TvxExpression> e(DoExpression(xi->Items(1), Prog));
  auto c = std::make_unique<TvxVariable>(name, e->Typ(), e->TypeName());
  c->SetValue(e->GetValue());
  c->SetIsReadOnly(true);
  c->SetSourcePos(sourcePos);
  c->SetSourceUnit(FUnitName);
  Prog->Add(name, c.release());
}

// --- Routines ----------------------------------------------------------------------------

void TvxILParser::DoProc1(TvxXMLItem* xi, TvxScript* Prog) {
  TvxXMLItem* nameEl = xi->Items(0);
  ErrorPos(nameEl);
  const String name = nameEl->GetProp(u"text");
  CheckIdent(Prog, name);
  auto* proc = new TvxProcVariable(name, fvtInt, String(), Prog, false);
  proc->SetSourcePos(PropPos(xi));
  proc->SetSourceUnit(FUnitName);
  Prog->Add(name, proc);
  for (std::size_t i = 0; i < xi->Children().size(); ++i) DoParameters((*xi)[i], proc);
}

// A result type "void" makes the routine a procedure (grammars whose functions
// and procedures share one form).
void TvxILParser::DoFunc1(TvxXMLItem* xi, TvxScript* Prog) {
  String name, typeName;
  bool isFunc = true;
  TvxVarType kind = fvtVariant;
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    TvxXMLItem* c = (*xi)[i];
    ErrorPos(c);
    if (vxNameIs(c, u"type")) {
      typeName = c->GetProp(u"text");
      isFunc = !AnsiSameText(typeName.view(), u"void");
      kind = isFunc ? FindType(typeName) : fvtInt;
    } else if (vxNameIs(c, u"name")) {
      name = c->GetProp(u"text");
      CheckIdent(Prog, name);
    }
  }
  auto* proc = new TvxProcVariable(name, kind, isFunc ? typeName : String(), Prog, isFunc);
  proc->SetSourcePos(PropPos(xi));
  proc->SetSourceUnit(FUnitName);
  Prog->Add(name, proc);
  for (std::size_t i = 0; i < xi->Children().size(); ++i) DoParameters((*xi)[i], proc);
}

// A varparams marker makes the next parameter group by-reference; a varparam
// marker inside a group makes the next name of that group by-reference.
void TvxILParser::DoParameters(TvxXMLItem* xi, TvxProcVariable* ProcItem) {
  if (!vxNameIs(xi, u"parameters")) return;
  bool groupByRef = false;
  for (std::size_t i = 0; i < xi->Children().size(); ++i) {
    TvxXMLItem* group = (*xi)[i];
    if (vxNameIs(group, u"varparams")) {
      groupByRef = true;
      continue;
    }
    if (!vxNameIs(group, u"var")) continue;
    bool ownByRef = false;
    for (std::size_t k = 0; k < group->Children().size(); ++k) {
      TvxXMLItem* c = (*group)[k];
      ErrorPos(c);
      if (vxNameIs(c, u"varparam")) {
        ownByRef = true;
      } else if (vxNameIs(c, u"ident")) {
        const String name = c->GetProp(u"text");
        TvxScript* local = ProcItem->Prog();
        CheckIdent(local, name);
        auto* param = static_cast<TvxParamItem*>(CreateVar(group, local, name, nullptr, true, groupByRef || ownByRef));
        param->SetDefValue(param->PValue());
        ProcItem->AddParam(param);
        ownByRef = false;
      }
    }
    groupByRef = false;
  }
}

void TvxILParser::DoProc2(TvxXMLItem* xi, TvxScript* Prog) {
  const String name = xi->Items(0)->GetProp(u"text");
  auto* proc = vxAs<TvxProcVariable>(FindVar(Prog, name));
  if (!proc) vxBuildFailName(SIdUndeclared, name);
  DoProgram(xi, proc->Prog());
}

void TvxILParser::DoFunc2(TvxXMLItem* xi, TvxScript* Prog) {
  const int at = xi->Find(u"name");
  const String name = at >= 0 ? (*xi)[static_cast<std::size_t>(at)]->GetProp(u"text") : String();
  auto* proc = vxAs<TvxProcVariable>(FindVar(Prog, name));
  if (!proc) vxBuildFailName(SIdUndeclared, name);
  DoProgram(xi, proc->Prog());
}

}  // namespace vx
