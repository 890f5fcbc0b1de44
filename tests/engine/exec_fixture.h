// Builds expression trees, designators, statements and procedures through the
// engine's API, the way the program builder does, for the execution tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_exception.h"

namespace vxtest {

using namespace vx;

inline String Pos(int line, int col = 1) {
  return String::fromAscii(std::to_string(line) + ":" + std::to_string(col));
}

// One item handed to an expression: a constant, an operator text, a variable
// (read through a designator), a ready designator or a set constructor.
struct Tok {
  enum Kind { Const, Op, Var, Dsg, Set } kind;
  Variant value;
  String op;
  TvxCustomVariable* var = nullptr;
  TvxDesignator* dsg = nullptr;
  TvxSetExpression* set = nullptr;

  Tok(int v) : kind(Const), value(std::int32_t{v}) {}
  Tok(double v) : kind(Const), value(v) {}
  Tok(bool v) : kind(Const), value(v) {}
  Tok(const char16_t* s) : kind(Const), value(String(s)) {}
  Tok(const Variant& v) : kind(Const), value(v) {}
  Tok(const char* o) : kind(Op), op(String::fromUtf8(o)) {}
  Tok(TvxCustomVariable* v) : kind(Var), var(v) {}
  Tok(TvxDesignator* d) : kind(Dsg), dsg(d) {}
  Tok(TvxSetExpression* s) : kind(Set), set(s) {}
};

// Moves a finalized designator into the class its kind asks for, as the builder does.
inline TvxDesignator* Specialise(TvxDesignator* d) {
  std::unique_ptr<TvxDesignator> general(d);
  TvxDesignator* s = nullptr;
  switch (general->Kind()) {
    case dkVariable: s = new TvxVariableDesignator(general->Program()); break;
    case dkStringArray: s = new TvxStringDesignator(general->Program()); break;
    case dkArray: s = new TvxArrayDesignator(general->Program()); break;
    default: return general.release();
  }
  s->Borrow(general.get());
  return s;
}

// A designator of one or more steps; each step is an item and its arguments.
struct Step {
  TvxCustomVariable* ref;
  std::vector<TvxCustomExpression*> args;
};

inline TvxDesignator* Path(TvxScript* prog, std::initializer_list<Step> steps) {
  auto* d = new TvxDesignator(prog);
  int col = 1;
  for (const Step& s : steps) {
    auto* item = new TvxDesignatorItem(s.ref, Pos(1, col++));
    for (TvxCustomExpression* a : s.args) item->Add(a);
    d->Add(item);
  }
  d->Finalize();
  return Specialise(d);
}

inline TvxDesignator* VarD(TvxScript* prog, TvxCustomVariable* v) { return Path(prog, {{v, {}}}); }

// An expression from items; item k gets the position 1:k+1, so a reported
// error position names the item. Err receives Finalize's answer; without Err a
// type error fails the test.
inline TvxExpression* E(TvxScript* prog, std::initializer_list<Tok> toks, String* err = nullptr) {
  auto* e = new TvxExpression(prog);
  int col = 1;
  for (const Tok& t : toks) {
    e->SetSourcePos(Pos(1, col++));
    switch (t.kind) {
      case Tok::Const: e->AddConst(t.value); break;
      case Tok::Op: e->AddOperator(t.op); break;
      case Tok::Var: e->AddDesignator(VarD(prog, t.var)); break;
      case Tok::Dsg: e->AddDesignator(t.dsg); break;
      case Tok::Set: e->AddSet(t.set); break;
    }
  }
  const TvxExpression::TError error = e->Finalize();
  if (err)
    *err = error.Pos;
  else
    EXPECT_FALSE(error) << error.Msg.toUtf8() << " at " << error.Pos.toUtf8();
  return e;
}

// A set constructor; a nullptr entry marks a range between its neighbours.
inline TvxSetExpression* SetOf(TvxScript* prog, std::initializer_list<std::initializer_list<Tok>> entries) {
  auto* s = new TvxSetExpression();
  for (auto entry : entries) s->Add(entry.size() == 0 ? nullptr : E(prog, entry));
  return s;
}

inline TvxVariable* AddVar(TvxScript& s, const char16_t* name, TvxVarType typ, const Variant& value = Variant()) {
  auto* v = new TvxVariable(name, typ, String());
  if (!value.IsEmpty()) v->SetValue(value);
  s.Add(name, v);
  return v;
}

inline TvxStringVariable* AddStr(TvxScript& s, const char16_t* name, const String& value = String()) {
  auto* v = new TvxStringVariable(name, fvtString, String());
  v->SetValue(Variant(value));
  s.Add(name, v);
  return v;
}

// --- Statements, as the builder makes them ----------------------------------------------

template <class T>
T* Append(TvxStatement* list, T* stmt) {
  list->Add(stmt);
  return stmt;
}

// «target := expression», rewritten into a compound assignment where the
// expression allows it.
inline TvxAssignmentStmt* Assign(TvxStatement* list, TvxDesignator* target, TvxExpression* expr, int line = 1) {
  String mod = expr->Optimize(target);
  TvxScript* prog = list->Program();
  TvxAssignmentStmt* s;
  switch (mod.empty() ? u' ' : mod[0]) {
    case u'+': s = new TvxAssignPlusStmt(prog, Pos(line), String()); break;
    case u'-': s = new TvxAssignMinusStmt(prog, Pos(line), String()); break;
    case u'*': s = new TvxAssignMulStmt(prog, Pos(line), String()); break;
    case u'/': s = new TvxAssignDivStmt(prog, Pos(line), String()); break;
    default: s = new TvxAssignmentStmt(prog, Pos(line), String()); break;
  }
  list->Add(s);
  s->SetDesignator(target);
  s->SetExpression(expr);
  s->Optimize();
  return s;
}

inline TvxAssignmentStmt* Assign(TvxStatement* list, TvxCustomVariable* target, std::initializer_list<Tok> toks,
                                 int line = 1) {
  TvxScript* prog = list->Program();
  return Assign(list, VarD(prog, target), E(prog, toks), line);
}

inline TvxCallStmt* CallS(TvxStatement* list, TvxDesignator* d, int line = 1, const String& mod = String()) {
  auto* s = Append(list, new TvxCallStmt(list->Program(), Pos(line), String()));
  s->SetDesignator(d);
  s->SetModificator(mod);
  return s;
}

// A script procedure or function with by-value (or "var") parameters.
struct Param {
  const char16_t* name;
  TvxVarType typ = fvtVariant;
  bool isVar = false;
};

inline TvxProcVariable* AddProc(TvxScript& scope, const char16_t* name, bool isFunc, TvxVarType typ,
                                std::initializer_list<Param> params) {
  auto* p = new TvxProcVariable(name, isFunc ? typ : fvtVariant, String(), &scope, isFunc);
  for (const Param& q : params) p->AddParam(new TvxParamItem(q.name, q.typ, String(), false, q.isVar));
  scope.Add(name, p);
  return p;
}

// A call of proc with argument expressions.
inline TvxDesignator* CallD(TvxScript* prog, TvxProcVariable* proc, std::vector<TvxCustomExpression*> args) {
  auto* d = new TvxDesignator(prog);
  auto* item = new TvxDesignatorItem(proc, Pos(1));
  for (TvxCustomExpression* a : args) item->Add(a);
  d->Add(item);
  d->Finalize();
  return d;
}

// A main program whose parent declares the two exception variables as texts,
// as the system library does.
struct Program {
  TvxScript global;
  TvxScript main;
  Program() {
    global.Add(u"ExceptionClassName", new TvxStringVariable(u"ExceptionClassName", fvtString, String()));
    global.Add(u"ExceptionMessage", new TvxStringVariable(u"ExceptionMessage", fvtString, String()));
    main.SetParent(&global);
  }
  TvxStatement* Root() { return main.Statement(); }
  String Get(const char16_t* name) { return main.GetVariables(name).AsString(); }
};

}  // namespace vxtest
