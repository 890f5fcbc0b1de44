// Statements: loop counts and flags, case, try, error positions, the per-line
// hook and termination.
#include <optional>
#include <stdexcept>
#include <vector>

#include "exec_fixture.h"

using namespace vxtest;

namespace {

TvxForStmt* For(TvxStatement* list, TvxCustomVariable* v, std::initializer_list<Tok> from,
                std::initializer_list<Tok> to, bool down = false, int line = 1) {
  TvxScript* prog = list->Program();
  auto* s = Append(list, new TvxForStmt(prog, Pos(line), String()));
  s->SetVariable(v);
  s->SetBeginValue(E(prog, from));
  s->SetEndValue(E(prog, to));
  s->SetDown(down);
  return s;
}

template <class T>
T* Loop(TvxStatement* list, std::initializer_list<Tok> cond, int line = 1) {
  TvxScript* prog = list->Program();
  auto* s = Append(list, new T(prog, Pos(line), String()));
  s->SetCondition(E(prog, cond));
  return s;
}

TvxIfStmt* If(TvxStatement* list, std::initializer_list<Tok> cond, int line = 1) {
  return Loop<TvxIfStmt>(list, cond, line);
}

void Break(TvxStatement* list, int line = 1) { Append(list, new TvxBreakStmt(list->Program(), Pos(line), String())); }

void Continue(TvxStatement* list, int line = 1) {
  Append(list, new TvxContinueStmt(list->Program(), Pos(line), String()));
}

int Int(TvxCustomVariable* v) { return v->GetValue().AsInteger(); }

}  // namespace

TEST(Statements, ForLoopCounts) {
  struct Case {
    const char* what;
    int from, to;
    bool down;
    int runs, after;
  };
  const Case cases[] = {
      {"1 to 3", 1, 3, false, 3, 3},      {"3 to 1", 3, 1, false, 0, 99}, {"5 downto 5", 5, 5, true, 1, 5},
      {"3 downto 1", 3, 1, true, 3, 1},   {"1 downto 3", 1, 3, true, 0, 99},
      {"full range", 2147483646, 2147483647, false, 2, 2147483647},
  };
  for (const Case& c : cases) {
    Program p;
    TvxVariable* i = AddVar(p.main, u"i", fvtInt, Variant(99));
    TvxVariable* runs = AddVar(p.main, u"runs", fvtInt, Variant(0));
    auto* loop = For(p.Root(), i, {c.from}, {c.to}, c.down);
    Assign(loop, runs, {runs, "+", 1});
    p.main.Execute();
    EXPECT_EQ(Int(runs), c.runs) << c.what;
    EXPECT_EQ(Int(i), c.after) << c.what;
  }
}

// The iteration count is fixed by the bounds evaluated once; the body sees its
// own change of the variable until the next iteration overwrites it.
TEST(Statements, ForLoopCountIsFixedFirst) {
  Program p;
  TvxVariable* i = AddVar(p.main, u"i", fvtInt, Variant(0));
  TvxVariable* n = AddVar(p.main, u"n", fvtInt, Variant(2));
  TvxVariable* seen = AddVar(p.main, u"seen", fvtInt, Variant(0));
  auto* loop = For(p.Root(), i, {1}, {n});
  Assign(loop, n, {n, "+", 10});
  Assign(loop, i, {i, "+", 100});
  Assign(loop, seen, {seen, "+", i});
  p.main.Execute();
  EXPECT_EQ(Int(n), 22);
  EXPECT_EQ(Int(seen), 101 + 102);
}

// A break leaves only the loop it is in and leaves the variable at the value
// that broke; continue goes on with the next value.
TEST(Statements, BreakAndContinue) {
  Program p;
  TvxVariable* i = AddVar(p.main, u"i", fvtInt);
  TvxVariable* j = AddVar(p.main, u"j", fvtInt);
  TvxVariable* outer = AddVar(p.main, u"outer", fvtInt, Variant(0));
  TvxVariable* odd = AddVar(p.main, u"odd", fvtInt, Variant(0));
  auto* loopJ = For(p.Root(), j, {1}, {2});
  Assign(loopJ, outer, {outer, "+", 1});
  auto* loopI = For(loopJ, i, {1}, {10});
  Break(If(loopI, {i, "=", 4}));
  auto* loopC = For(p.Root(), j, {1}, {5});
  Continue(If(loopC, {j, "mod", 2, "=", 0}));
  Assign(loopC, odd, {odd, "+", 1});
  p.main.Execute();
  EXPECT_EQ(Int(i), 4);
  EXPECT_EQ(Int(outer), 2);
  EXPECT_EQ(Int(odd), 3);
  EXPECT_FALSE(p.main.FBreakCalled);
  EXPECT_FALSE(p.main.FContinueCalled);
}

TEST(Statements, WhileRepeatAndCppFor) {
  Program p;
  TvxVariable* n = AddVar(p.main, u"n", fvtInt, Variant(0));
  TvxVariable* once = AddVar(p.main, u"once", fvtInt, Variant(0));
  TvxVariable* never = AddVar(p.main, u"never", fvtInt, Variant(0));
  TvxVariable* doWhile = AddVar(p.main, u"dw", fvtInt, Variant(0));
  TvxVariable* i = AddVar(p.main, u"i", fvtInt);
  TvxVariable* c = AddVar(p.main, u"c", fvtInt, Variant(0));

  Assign(Loop<TvxWhileStmt>(p.Root(), {n, "<", 5}), n, {n, "+", 1});
  Assign(Loop<TvxWhileStmt>(p.Root(), {false}), never, {1});
  Assign(Loop<TvxRepeatStmt>(p.Root(), {true}), once, {once, "+", 1});
  auto* dw = Loop<TvxRepeatStmt>(p.Root(), {doWhile, "<", 3});
  dw->SetInverseCondition(true);
  Assign(dw, doWhile, {doWhile, "+", 1});
  // for (i := 0; i < 5; i := i + 1) { if i mod 2 = 0 then continue; c := c + 1 }
  auto* cf = Append(p.Root(), new TvxCppForStmt(&p.main, Pos(1), String()));
  Assign(cf->FirstStmt(), i, {0});
  cf->SetExpression(E(&p.main, {i, "<", 5}));
  Assign(cf->SecondStmt(), i, {i, "+", 1});
  Continue(If(cf, {i, "mod", 2, "=", 0}));
  Assign(cf, c, {c, "+", 1});
  p.main.Execute();

  EXPECT_EQ(Int(n), 5);
  EXPECT_EQ(Int(never), 0);
  EXPECT_EQ(Int(once), 1);
  EXPECT_EQ(Int(doWhile), 3);
  EXPECT_EQ(Int(i), 5);  // the continue still ran the step part
  EXPECT_EQ(Int(c), 2);
}

TEST(Statements, ForWithStep) {
  struct Case {
    const char* what;
    int from, to;
    std::optional<int> step;
    int visited;  // the values visited, two digits each
  };
  const Case cases[] = {
      {"10 to 1 step -3", 10, 1, -3, 10070401},
      {"1 to 3", 1, 3, std::nullopt, 10203},
      {"1 to 5 step 2", 1, 5, 2, 10305},
      {"3 to 1", 3, 1, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    Program p;
    TvxVariable* v = AddVar(p.main, u"v", fvtVariant);
    TvxVariable* seen = AddVar(p.main, u"seen", fvtInt, Variant(0));
    auto* loop = Append(p.Root(), new TvxVbForStmt(&p.main, Pos(1), String()));
    loop->SetVariable(v);
    loop->SetBeginValue(E(&p.main, {c.from}));
    loop->SetEndValue(E(&p.main, {c.to}));
    if (c.step) loop->SetStep(E(&p.main, {*c.step}));
    Assign(loop, seen, {seen, "*", 100, "+", v});
    p.main.Execute();
    EXPECT_EQ(Int(seen), c.visited) << c.what;
  }
  // A step of 0 runs until a break.
  Program p;
  TvxVariable* v = AddVar(p.main, u"v", fvtVariant);
  TvxVariable* k = AddVar(p.main, u"k", fvtInt, Variant(0));
  auto* loop = Append(p.Root(), new TvxVbForStmt(&p.main, Pos(1), String()));
  loop->SetVariable(v);
  loop->SetBeginValue(E(&p.main, {1}));
  loop->SetEndValue(E(&p.main, {1}));
  loop->SetStep(E(&p.main, {0}));
  Assign(loop, k, {k, "+", 1});
  Break(If(loop, {k, "=", 5}));
  p.main.Execute();
  EXPECT_EQ(Int(k), 5);
}

// case x of 3..7: a; 5: b; else c — no fall-through, the first match only.
TEST(Statements, CaseRunsTheFirstMatchOnly) {
  const int values[] = {5, 3, 7, 1, 9};
  const char16_t* expected[] = {u"a", u"a", u"a", u"c", u"c"};
  for (int k = 0; k < 5; ++k) {
    Program p;
    TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(values[k]));
    TvxStringVariable* r = AddStr(p.main, u"r");
    auto* cs = Append(p.Root(), new TvxCaseStmt(&p.main, Pos(1), String()));
    cs->SetCondition(E(&p.main, {x}));
    auto* a = new TvxCaseSelector(&p.main, Pos(2), String());
    a->SetSetExpression(SetOf(&p.main, {{3}, {}, {7}}));
    cs->Add(a);
    Assign(a, r, {r, "+", u"a"});
    auto* b = new TvxCaseSelector(&p.main, Pos(3), String());
    b->SetSetExpression(SetOf(&p.main, {{5}}));
    cs->Add(b);
    Assign(b, r, {r, "+", u"b"});
    Assign(cs->ElseStmt(), r, {r, "+", u"c"});
    p.main.Execute();
    EXPECT_EQ(r->Str(), expected[k]) << values[k];
  }
}

TEST(Statements, AssignmentsAndIncrements) {
  Program p;
  TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(10));
  TvxVariable* y = AddVar(p.main, u"y", fvtInt, Variant(3));
  TvxVariable* f = AddVar(p.main, u"f", fvtFloat, Variant(1.0));
  auto* minus = Assign(p.Root(), x, {x, "-", y, "*", 2});
  EXPECT_NE(dynamic_cast<TvxAssignMinusStmt*>(minus), nullptr);
  EXPECT_EQ(minus->Var(), x);
  auto* div = Assign(p.Root(), f, {f, "/", 4});
  EXPECT_NE(dynamic_cast<TvxAssignDivStmt*>(div), nullptr);
  CallS(p.Root(), VarD(&p.main, y), 1, u"+");
  CallS(p.Root(), VarD(&p.main, y), 1, u"+");
  CallS(p.Root(), VarD(&p.main, y), 1, u"-");
  CallS(p.Root(), VarD(&p.main, y), 1, u"*");  // any other text does nothing
  p.main.Execute();
  EXPECT_EQ(Int(x), 4);
  EXPECT_DOUBLE_EQ(f->GetValue().AsDouble(), 0.25);
  EXPECT_EQ(Int(y), 4);
}

// «v := c» and «v := w» store into a variable of every kind what its typed
// write stores: the value as it is, or converted by the declared kind.
TEST(Statements, AssignmentsStoreWhatTheTypedWriteStores) {
  const TvxVarType kinds[] = {fvtInt, fvtBool, fvtFloat, fvtChar, fvtString, fvtVariant, fvtInt64, fvtEnum};
  const Variant values[] = {Variant(7), Variant(true), Variant(2.5), Variant(std::int64_t{1} << 40), Variant(u"9"),
                            Variant::Null()};
  for (TvxVarType kind : kinds) {
    for (const Variant& value : values) {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", value kind " << int(value.VarType()));
      TvxVariable reference(u"r", kind, String());
      try {
        reference.SetValue(value);
      } catch (const Exception&) {
        continue;  // a value the kind refuses: no store to compare
      }
      Program p;
      TvxVariable* fromConst = AddVar(p.main, u"c", kind);
      TvxVariable* fromVar = AddVar(p.main, u"v", kind);
      TvxVariable* source = AddVar(p.main, u"s", fvtVariant, value);
      Assign(p.Root(), fromConst, {value});
      Assign(p.Root(), fromVar, {source});
      p.main.Execute();
      for (TvxVariable* target : {fromConst, fromVar}) {
        EXPECT_EQ(target->GetValue().VarType(), reference.GetValue().VarType()) << target->Name().toUtf8();
        EXPECT_TRUE(VarEquals(target->GetValue(), reference.GetValue())) << target->Name().toUtf8();
      }
    }
  }
}

TEST(Statements, WithStoresTheObjectInItsHiddenVariable) {
  Program p;
  TvxVariable* obj = AddVar(p.main, u"obj", fvtVariant, Variant(1234));
  TvxVariable* hidden = AddVar(p.main, u"_WithList_0", fvtVariant);
  auto* w = Append(p.Root(), new TvxWithStmt(&p.main, Pos(1), String()));
  w->SetDesignator(VarD(&p.main, obj));
  w->SetVariable(hidden);
  p.main.Execute();
  EXPECT_EQ(Int(hidden), 1234);
}

TEST(Statements, TryExceptExposesTheError) {
  Program p;
  TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(0));
  TvxVariable* skipped = AddVar(p.main, u"skipped", fvtInt, Variant(0));
  TvxVariable* after = AddVar(p.main, u"after", fvtInt, Variant(0));
  TvxStringVariable* y = AddStr(p.main, u"y");
  TvxCustomVariable* message = p.global.Find(u"ExceptionMessage");
  auto* t = Append(p.Root(), new TvxTryStmt(&p.main, Pos(1), String()));
  t->SetIsExcept(true);
  Assign(t, x, {1, "div", 0}, 2);
  Assign(t, skipped, {1}, 3);
  Assign(t->ExceptStmt(), y, {message}, 4);
  Assign(p.Root(), after, {1}, 5);
  p.main.Execute();
  EXPECT_EQ(y->Str(), u"Division by zero");
  EXPECT_EQ(p.Get(u"ExceptionClassName"), u"EDivByZero");
  EXPECT_EQ(Int(skipped), 0);
  EXPECT_EQ(Int(after), 1);
}

// Only ordinary errors are caught; anything else passes through try ... except.
TEST(Statements, TryExceptLetsForeignExceptionsPass) {
  Program p;
  TvxVariable* hooked = AddVar(p.main, u"h", fvtInt, Variant(0));
  hooked->OnGetVarValue = [](const String&, TvxVarType, const Variant&) -> Variant {
    throw std::logic_error("not a script error");
  };
  TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(0));
  auto* t = Append(p.Root(), new TvxTryStmt(&p.main, Pos(1), String()));
  t->SetIsExcept(true);
  Assign(t, x, {hooked});
  Assign(t->ExceptStmt(), x, {1});
  EXPECT_THROW(p.main.Execute(), std::logic_error);
  EXPECT_EQ(Int(x), 0);
  EXPECT_FALSE(p.main.IsRunning());
}

// Positions name the failing statement: the innermost in each script object,
// the calling statement in the caller; through a finally part and in a loop's
// own condition too.
TEST(Statements, ErrorPositions) {
  {  // a nested statement
    Program p;
    TvxVariable* x = AddVar(p.main, u"x", fvtInt);
    Assign(p.Root(), x, {1}, 1);
    Assign(If(p.Root(), {true}, 2), x, {1, "div", 0}, 3);
    EXPECT_THROW(p.main.Execute(), EDivByZero);
    EXPECT_EQ(p.main.ErrorPos(), Pos(3));
  }
  {  // inside a procedure: each script object keeps its own position
    Program p;
    TvxProcVariable* proc = AddProc(p.main, u"P", false, fvtVariant, {});
    TvxVariable* local = AddVar(*proc->Prog(), u"l", fvtInt);
    Assign(proc->Prog()->Statement(), local, {1}, 10);
    Assign(proc->Prog()->Statement(), local, {1, "div", 0}, 11);
    TvxVariable* x = AddVar(p.main, u"x", fvtInt);
    Assign(p.Root(), x, {1}, 1);
    CallS(p.Root(), CallD(&p.main, proc, {}), 2);
    EXPECT_THROW(p.main.Execute(), EDivByZero);
    EXPECT_EQ(p.main.ErrorPos(), Pos(2));
    EXPECT_EQ(proc->Prog()->ErrorPos(), Pos(11));
  }
  {  // through try ... finally: the raising statement, not the finally part's last
    Program p;
    TvxVariable* x = AddVar(p.main, u"x", fvtInt);
    TvxVariable* z = AddVar(p.main, u"z", fvtInt, Variant(0));
    auto* t = Append(p.Root(), new TvxTryStmt(&p.main, Pos(1), String()));
    Assign(t, x, {1, "div", 0}, 2);
    Assign(t->ExceptStmt(), z, {1}, 3);
    Assign(t->ExceptStmt(), z, {z, "+", 1}, 4);
    EXPECT_THROW(p.main.Execute(), EDivByZero);
    EXPECT_EQ(Int(z), 2);
    EXPECT_EQ(p.main.ErrorPos(), Pos(2));
  }
  // A loop's condition failing after its body ran: the loop, not the body.
  for (bool repeat : {false, true}) {
    Program p;
    TvxVariable* k = AddVar(p.main, u"k", fvtInt, Variant(2));
    TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(0));
    Assign(p.Root(), x, {1}, 1);
    TvxStatement* loop = repeat ? static_cast<TvxStatement*>(Loop<TvxRepeatStmt>(p.Root(), {10, "div", k, "<", 0}, 2))
                                : Loop<TvxWhileStmt>(p.Root(), {10, "div", k, ">", 0}, 2);
    Assign(loop, k, {k, "-", 1}, 3);
    EXPECT_THROW(p.main.Execute(), EDivByZero) << repeat;
    EXPECT_EQ(p.main.ErrorPos(), Pos(2)) << repeat;
  }
}

// «try exit finally z := 1 end» inside a procedure: the finally part runs, then
// the procedure is left; its caller goes on.
TEST(Statements, ExitWaitsForTheFinallyPart) {
  Program p;
  TvxProcVariable* proc = AddProc(p.main, u"P", false, fvtVariant, {});
  TvxScript* l = proc->Prog();
  TvxVariable* z = AddVar(p.main, u"z", fvtInt, Variant(0));
  TvxVariable* w = AddVar(p.main, u"w", fvtInt, Variant(0));
  TvxVariable* y = AddVar(p.main, u"y", fvtInt, Variant(0));
  auto* t = Append(l->Statement(), new TvxTryStmt(l, Pos(1), String()));
  Append(t, new TvxExitStmt(l, Pos(2), String()));
  Assign(t->ExceptStmt(), z, {1}, 3);
  Assign(l->Statement(), w, {1}, 4);
  CallS(p.Root(), CallD(&p.main, proc, {}), 5);
  Assign(p.Root(), y, {1}, 6);
  p.main.Execute();
  EXPECT_EQ(Int(z), 1);
  EXPECT_EQ(Int(w), 0);
  EXPECT_EQ(Int(y), 1);
}

// The hook runs before a statement does anything observable, except that for
// and case compute their values first.
TEST(Statements, LineHookOrder) {
  Program p;
  std::vector<std::string> log;
  TvxVariable* n = AddVar(p.main, u"n", fvtInt, Variant(1));
  n->OnGetVarValue = [&log](const String&, TvxVarType, const Variant&) {
    log.push_back("read");
    return Variant::Null();
  };
  TvxVariable* i = AddVar(p.main, u"i", fvtInt);
  For(p.Root(), i, {1}, {n}, false, 1);
  If(p.Root(), {n, "=", 1}, 2);
  auto* cs = Append(p.Root(), new TvxCaseStmt(&p.main, Pos(3), String()));
  cs->SetCondition(E(&p.main, {n}));
  Assign(p.Root(), i, {n}, 4);
  // The handler sits on the parent; the statements' own script object is the sender.
  p.global.OnRunLine = [&log, &p](TvxScript* sender, const String&, const String& pos) {
    EXPECT_EQ(sender, &p.main);
    log.push_back("line " + pos.toUtf8());
  };
  p.main.Execute();
  const std::vector<std::string> expected = {"read",      "line 1:1", "line 2:1", "read",
                                             "read",      "line 3:1", "line 4:1", "read"};
  EXPECT_EQ(log, expected);
}

// A handler that terminates stops the run before the next statement; a
// running loop returns at once, also inside a procedure.
TEST(Statements, TerminateFromTheLineHook) {
  {
    Program p;
    TvxVariable* c = AddVar(p.main, u"c", fvtInt, Variant(0));
    for (int line = 1; line <= 5; ++line) Assign(p.Root(), c, {c, "+", 1}, line);
    p.main.OnRunLine = [&p](TvxScript*, const String&, const String& pos) {
      if (pos == Pos(3)) p.main.Terminate();
    };
    p.main.Execute();
    EXPECT_EQ(Int(c), 2);
    EXPECT_FALSE(p.main.FTerminated);
  }
  {
    Program p;
    TvxProcVariable* proc = AddProc(p.main, u"Forever", false, fvtVariant, {});
    TvxScript* l = proc->Prog();
    TvxVariable* c = AddVar(p.main, u"c", fvtInt, Variant(0));
    TvxVariable* after = AddVar(p.main, u"after", fvtInt, Variant(0));
    Assign(Loop<TvxWhileStmt>(l->Statement(), {true}, 10), c, {c, "+", 1}, 11);
    CallS(p.Root(), CallD(&p.main, proc, {}), 1);
    Assign(p.Root(), after, {1}, 2);
    int lines = 0;
    p.main.OnRunLine = [&](TvxScript*, const String&, const String&) {
      if (++lines == 100) p.main.Terminate();
    };
    p.main.Execute();
    // Hooks: the call, the loop, then per iteration the body and the next test;
    // the 100th is the test after the 49th body run.
    EXPECT_EQ(Int(c), 49);
    EXPECT_EQ(Int(after), 0);
    EXPECT_FALSE(proc->Executing());
  }
}

// A handler that terminates at an if statement stops it before its condition
// is read: no branch runs, and the statements after it in the list neither.
// The condition is typed (an Integer comparison) or not (a Variant's truth).
TEST(Statements, TerminateAtAnIfStopsBeforeItsCondition) {
  for (bool typed : {true, false}) {
    for (bool stop : {true, false}) {
      Program p;
      TvxVariable* n = AddVar(p.main, u"n", typed ? fvtInt : fvtVariant, typed ? Variant(1) : Variant(true));
      TvxVariable* c = AddVar(p.main, u"c", fvtInt, Variant(0));
      TvxIfStmt* s = typed ? If(p.Root(), {n, "<", 2}, 1) : If(p.Root(), {n}, 1);
      Assign(s, c, {c, "+", 1}, 2);
      Assign(s->ElseStmt(), c, {c, "+", 10}, 3);
      Assign(p.Root(), c, {c, "+", 100}, 4);
      int reads = 0;
      n->OnGetVarValue = [&](const String&, TvxVarType, const Variant& Old) {
        ++reads;
        return Old;
      };
      p.main.OnRunLine = [&](TvxScript*, const String&, const String& pos) {
        if (stop && pos == Pos(1)) p.main.Terminate();
      };
      p.main.Execute();
      EXPECT_EQ(reads, stop ? 0 : 1) << typed << stop;
      EXPECT_EQ(Int(c), stop ? 0 : 101) << typed << stop;
    }
  }
}

// An if comparing an Integer variable with an Integer constant takes the
// branch the comparison's value gives: for every comparison and a value
// below, at and above the constant; through the variable's read hook when it
// has one (which answers 9); and for a value of another kind the variable
// holds (a real, which the typed comparison leaves to the generic one).
TEST(Statements, IfComparingAVariableWithAConstant) {
  struct Cmp {
    const char* op;
    bool (*holds)(double, double);
  } cmps[] = {{"<", [](double a, double b) { return a < b; }},  {">", [](double a, double b) { return a > b; }},
              {"<=", [](double a, double b) { return a <= b; }}, {">=", [](double a, double b) { return a >= b; }},
              {"=", [](double a, double b) { return a == b; }},  {"<>", [](double a, double b) { return a != b; }}};
  enum Value { Below, At, Above, Hooked, Real };
  for (const Cmp& c : cmps) {
    for (Value value : {Below, At, Above, Hooked, Real}) {
      Program p;
      TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(0));
      TvxVariable* taken = AddVar(p.main, u"taken", fvtInt, Variant(0));
      TvxIfStmt* s = If(p.Root(), {x, c.op, 2});
      Assign(s, taken, {1}, 2);
      Assign(s->ElseStmt(), taken, {2}, 3);
      double seen = 0;
      switch (value) {
        case Below: seen = 1; break;
        case At: seen = 2; break;
        case Above: seen = 3; break;
        case Hooked:
          seen = 9;
          x->OnGetVarValue = [](const String&, TvxVarType, const Variant&) { return Variant(9); };
          break;
        case Real: seen = 2.5; break;
      }
      if (value == Real)
        x->PValue() = Variant(2.5);
      else if (value != Hooked)
        x->PValue() = Variant(static_cast<int>(seen));
      p.main.Execute();
      EXPECT_EQ(Int(taken), c.holds(seen, 2) ? 1 : 2) << c.op << " " << seen;
    }
  }
}

// Branches nested in branches (an if in a then part or an else part, or in a
// compound statement there) reserve depth: past the limit the run ends with
// the stack overflow error, within it the innermost assignment runs. Only a
// branch of one assignment or call is run without a unit of its own.
TEST(Statements, NestedBranchesReachTheDepthLimit) {
  enum Nest { Then, Else, Compound };
  struct Case {
    Nest nest;
    int levels;
    bool overflows;
  } cases[] = {{Then, 40, false}, {Then, 300, true},     {Else, 40, false},
               {Else, 300, true}, {Compound, 30, false}, {Compound, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nest " << c.nest << ", " << c.levels << " levels");
    Program p;
    TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(0));
    TvxVariable* reached = AddVar(p.main, u"reached", fvtInt, Variant(0));
    TvxStatement* list = p.Root();
    for (int i = 0; i < c.levels; ++i) {
      TvxIfStmt* s = If(list, {x, c.nest == Else ? "<>" : "=", 0}, 1);
      list = c.nest == Else ? s->ElseStmt() : s;
      if (c.nest == Compound) list = Append(list, new TvxStatement(&p.main, Pos(1), String()));
    }
    Assign(list, reached, {1}, 2);
    vxSetRunDepthLimit(200);
    if (c.overflows)
      EXPECT_THROW(p.main.Execute(), EStackOverflow);
    else
      EXPECT_NO_THROW(p.main.Execute());
    vxSetRunDepthLimit(0);
    EXPECT_EQ(Int(reached), c.overflows ? 0 : 1);
    EXPECT_EQ(vxRunDepth(), 0);
  }
}

// A loop with an empty body still reaches the hook before every test, so a
// handler can end it: while, repeat, for (over the whole integer range), the
// for with a step of 0 and the C-style for.
TEST(Statements, EmptyLoopBodiesReachTheHook) {
  const char* kinds[] = {"while", "repeat", "for", "for step 0", "c for"};
  for (const char* kind : kinds) {
    Program p;
    TvxScript* m = &p.main;
    TvxVariable* i = AddVar(p.main, u"i", fvtInt, Variant(0));
    TvxVariable* after = AddVar(p.main, u"after", fvtInt, Variant(0));
    const std::string k = kind;
    if (k == "while") {
      Loop<TvxWhileStmt>(p.Root(), {true});
    } else if (k == "repeat") {
      Loop<TvxRepeatStmt>(p.Root(), {false});
    } else if (k == "for") {
      For(p.Root(), i, {-2147483647 - 1}, {2147483647});
    } else if (k == "for step 0") {
      auto* s = Append(p.Root(), new TvxVbForStmt(m, Pos(1), String()));
      s->SetVariable(i);
      s->SetBeginValue(E(m, {1}));
      s->SetEndValue(E(m, {2}));
      s->SetStep(E(m, {0}));
    } else {
      Append(p.Root(), new TvxCppForStmt(m, Pos(1), String()))->SetExpression(E(m, {true}));
    }
    Assign(p.Root(), after, {1}, 2);
    int calls = 0;
    p.main.OnRunLine = [&](TvxScript*, const String&, const String&) {
      if (++calls == 1000) p.main.Terminate();
    };
    p.main.Execute();
    EXPECT_EQ(calls, 1000) << kind;
    EXPECT_EQ(Int(after), 0) << kind;
  }
}

// break and continue leaving a finally part wait until all of it has run.
TEST(Statements, BreakAndContinueRunTheWholeFinallyPart) {
  for (bool isBreak : {true, false}) {
    Program p;
    TvxVariable* i = AddVar(p.main, u"i", fvtInt, Variant(0));
    TvxVariable* a = AddVar(p.main, u"a", fvtInt, Variant(0));
    TvxVariable* b = AddVar(p.main, u"b", fvtInt, Variant(0));
    auto* loop = For(p.Root(), i, {1}, {3});
    auto* t = Append(loop, new TvxTryStmt(&p.main, Pos(2), String()));
    if (isBreak)
      Break(t, 3);
    else
      Continue(t, 3);
    Assign(t->ExceptStmt(), a, {a, "+", 1}, 4);
    Assign(t->ExceptStmt(), b, {b, "+", 1}, 5);
    p.main.Execute();
    const int runs = isBreak ? 1 : 3;
    EXPECT_EQ(Int(a), runs) << isBreak;
    EXPECT_EQ(Int(b), runs) << isBreak;
    EXPECT_EQ(Int(i), runs) << isBreak;
  }
}

// A loop's body changed between two runs, keeping its number of statements:
// the second run goes by the statements the body holds now (an assignment
// replaced by a break, by a call; an if by an assignment), not by the first
// run's.
TEST(Statements, LoopBodyChangedBetweenRuns) {
  enum Kind { Wile, Repeat, Counted };
  for (Kind kind : {Wile, Repeat, Counted}) {
    for (int swap = 0; swap < 3; ++swap) {
      Program p;
      TvxVariable* i = AddVar(p.main, u"i", fvtInt, Variant(0));
      TvxVariable* n = AddVar(p.main, u"n", fvtInt, Variant(0));
      TvxStatement* loop;
      if (kind == Wile)
        loop = Loop<TvxWhileStmt>(p.Root(), {i, "<", 5});
      else if (kind == Repeat)
        loop = Loop<TvxRepeatStmt>(p.Root(), {i, ">=", 5});
      else
        loop = For(p.Root(), i, {0}, {4});
      TvxStatement* first = swap == 2 ? static_cast<TvxStatement*>(If(loop, {i, ">=", 0}))
                                      : Assign(loop, n, {n, "+", 1});
      if (swap == 2) Assign(first, n, {n, "+", 1});
      if (kind != Counted) Assign(loop, i, {i, "+", 1});
      p.main.Execute();
      ASSERT_EQ(Int(n), 5) << kind << " " << swap;

      loop->Remove(first);
      delete first;
      TvxStatement* now = nullptr;
      if (swap == 0) {
        now = new TvxBreakStmt(&p.main, Pos(1), String());
      } else if (swap == 1) {
        auto* call = new TvxCallStmt(&p.main, Pos(1), String());
        call->SetDesignator(VarD(&p.main, n));
        call->SetModificator(u"+");
        now = call;
      } else {
        now = Assign(p.Root(), n, {n, "+", 10});
        p.Root()->Remove(now);
      }
      // The new statement first, as the old one was.
      TvxStatement* rest = kind != Counted ? loop->Items(0) : nullptr;
      if (rest) loop->Remove(rest);
      loop->Add(now);
      if (rest) loop->Add(rest);
      i->SetValue(Variant(0));
      n->SetValue(Variant(0));
      p.main.Execute();
      const int expected = swap == 0 ? 0 : (swap == 1 ? 5 : 50);
      EXPECT_EQ(Int(n), expected) << kind << " " << swap;
      EXPECT_EQ(Int(i), swap == 0 ? 0 : (kind == Counted ? 4 : 5)) << kind << " " << swap;
    }
  }
}

// A guard whose count is fixed where it is made (a call's) reserves and gives
// back as one told its count, ends at the same unit with the same error, and
// leaves the depth as it found it either way.
TEST(RunDepth, FixedGuardMatchesCountedGuard) {
  struct Case {
    int held;
    bool overflows;
  };
  constexpr int units = vxCallDepthUnits + 1;
  const Case cases[] = {{0, false}, {200 - units, false}, {201 - units, true}, {200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << " units held");
    vxSetRunDepthLimit(200);
    {
      TvxDepthGuard outer(c.held);
      for (bool fixed : {false, true}) {
        int inside = -1;
        auto reserve = [&] {
          if (fixed) {
            TvxFixedDepthGuard<units> g;
            inside = vxRunDepth();
          } else {
            TvxDepthGuard g(units);
            inside = vxRunDepth();
          }
        };
        if (c.overflows) {
          EXPECT_THROW(reserve(), EStackOverflow) << fixed;
          EXPECT_EQ(inside, -1) << fixed;
        } else {
          EXPECT_NO_THROW(reserve()) << fixed;
          EXPECT_EQ(inside, c.held + units) << fixed;
        }
        EXPECT_EQ(vxRunDepth(), c.held) << fixed;
      }
    }
    vxSetRunDepthLimit(0);
    EXPECT_EQ(vxRunDepth(), 0);
  }
}
