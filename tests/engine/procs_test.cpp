// Script procedures: recursion with saved frames, var parameters, the reset of
// locals, results, ProgName, unbounded recursion, calls from the host.
#include <pthread.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "exec_fixture.h"

using namespace vxtest;

namespace {

int Int(TvxCustomVariable* v) { return v->GetValue().AsInteger(); }

TvxIfStmt* If(TvxStatement* list, std::initializer_list<Tok> cond, int line = 1) {
  auto* s = Append(list, new TvxIfStmt(list->Program(), Pos(line), String()));
  s->SetCondition(E(list->Program(), cond));
  return s;
}

// fact(n): t := n; if n <= 1 then Result := 1 else Result := t * fact(n - 1)
TvxProcVariable* Factorial(TvxScript& scope) {
  TvxProcVariable* f = AddProc(scope, u"fact", true, fvtInt, {{u"n", fvtInt}});
  TvxScript* l = f->Prog();
  TvxCustomVariable* n = l->Find(u"n");
  TvxCustomVariable* result = l->Find(u"Result");
  TvxVariable* t = AddVar(*l, u"t", fvtInt);
  Assign(l->Statement(), t, {n});
  auto* iff = If(l->Statement(), {n, "<=", 1});
  Assign(iff, result, {1});
  Assign(iff->ElseStmt(), result, {t, "*", CallD(l, f, {E(l, {n, "-", 1})})});
  return f;
}

}  // namespace

TEST(Procs, RecursionRestoresEachFrame) {
  Program p;
  TvxProcVariable* fact = Factorial(p.main);
  std::unique_ptr<TvxDesignator> call(CallD(&p.main, fact, {E(&p.main, {10})}));
  EXPECT_EQ(call->GetValue().AsInteger(), 3628800);
  EXPECT_EQ(fact->FrameCount(), 0);
  EXPECT_FALSE(fact->Executing());
  EXPECT_EQ(Int(fact->Prog()->Find(u"n")), 10);  // the outermost call's value is back
}

// A local with hooks is saved and restored through them: the save reads it
// through its read hook, the restore writes it through its write hook.
TEST(Procs, HookedLocalIsSavedAndRestoredThroughItsHooks) {
  Program p;
  TvxProcVariable* fact = Factorial(p.main);
  TvxCustomVariable* t = fact->Prog()->Find(u"t");
  std::vector<int> writes;
  int reads = 0;
  t->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant& nv, bool&) {
    writes.push_back(nv.AsInteger());
  };
  t->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
    ++reads;
    return Variant::Null();
  };
  std::unique_ptr<TvxDesignator> call(CallD(&p.main, fact, {E(&p.main, {4})}));
  EXPECT_EQ(call->GetValue().AsInteger(), 24);
  // t := n in each of the four calls, then the restores after the three inner calls.
  EXPECT_EQ(writes, (std::vector<int>{4, 3, 2, 1, 2, 3, 4}));
  EXPECT_EQ(reads, 6);  // «t * fact(..)» and the save before each inner call
  EXPECT_EQ(Int(t), 4);
  EXPECT_EQ(fact->FrameCount(), 0);
}

// A frame is saved and restored item by item; a hook on the last local sends
// that local (and, for a read hook, the whole save) the general way while the
// items before it go the plain way. Each kind of hook alone gives the same
// result and leaves every item as the outermost call had it.
TEST(Procs, HookOnALaterLocalLeavesTheOthersFramesIntact) {
  struct Case {
    bool read, write;
    std::vector<int> writes;
    int reads;
  };
  // t := n in each of the five calls, then the restores after the four inner
  // calls; t is read in «t * fact(..)» and by the save before each inner call.
  const std::vector<int> written{5, 4, 3, 2, 1, 2, 3, 4, 5};
  const Case cases[] = {
      {false, false, {}, 0}, {true, false, {}, 8}, {false, true, written, 0}, {true, true, written, 8}};
  for (const Case& c : cases) {
    Program p;
    TvxProcVariable* fact = Factorial(p.main);
    TvxCustomVariable* t = fact->Prog()->Find(u"t");
    std::vector<int> writes;
    int reads = 0;
    if (c.write)
      t->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant& nv, bool&) {
        writes.push_back(nv.AsInteger());
      };
    if (c.read)
      t->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
        ++reads;
        return Variant::Null();
      };
    std::unique_ptr<TvxDesignator> call(CallD(&p.main, fact, {E(&p.main, {5})}));
    EXPECT_EQ(call->GetValue().AsInteger(), 120) << c.read << c.write;
    EXPECT_EQ(writes, c.writes) << c.read << c.write;
    EXPECT_EQ(reads, c.reads) << c.read << c.write;
    EXPECT_EQ(Int(t), 5);
    EXPECT_EQ(Int(fact->Prog()->Find(u"n")), 5);
    EXPECT_EQ(Int(fact->Prog()->Find(u"Result")), 120);
    EXPECT_EQ(fact->FrameCount(), 0);
  }
}

// P(var v; d): loc := 100 + d; other := 200 + d;
//   if d > 0 then begin P(loc, d - 1); rec := loc; rec2 := other end;
//   v := d * 1000 + 7
// After the nested call the local bound to v holds what that call produced (7),
// the other local its own value again (201).
TEST(Procs, VarParameterBoundToAnOwnLocal) {
  Program p;
  TvxProcVariable* proc = AddProc(p.main, u"P", false, fvtVariant, {{u"v", fvtInt, true}, {u"d", fvtInt}});
  TvxScript* l = proc->Prog();
  TvxCustomVariable* v = l->Find(u"v");
  TvxCustomVariable* d = l->Find(u"d");
  TvxVariable* loc = AddVar(*l, u"loc", fvtInt);
  TvxVariable* other = AddVar(*l, u"other", fvtInt);
  TvxVariable* rec = AddVar(p.main, u"rec", fvtInt, Variant(0));
  TvxVariable* rec2 = AddVar(p.main, u"rec2", fvtInt, Variant(0));
  TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(0));
  Assign(l->Statement(), loc, {100, "+", d});
  Assign(l->Statement(), other, {200, "+", d});
  auto* iff = If(l->Statement(), {d, ">", 0});
  CallS(iff, CallD(l, proc, {E(l, {loc}), E(l, {d, "-", 1})}));
  Assign(iff, rec, {loc});
  Assign(iff, rec2, {other});
  Assign(l->Statement(), v, {d, "*", 1000, "+", 7});
  CallS(p.Root(), CallD(&p.main, proc, {E(&p.main, {x}), E(&p.main, {1})}));
  p.main.Execute();
  EXPECT_EQ(Int(rec), 7);
  EXPECT_EQ(Int(rec2), 201);
  EXPECT_EQ(Int(x), 1007);
}

TEST(Procs, ClearLocalVars) {
  EXPECT_FALSE(TvxScript().ClearLocalVars());
  for (bool clear : {false, true}) {
    Program p;
    p.main.SetClearLocalVars(clear);
    TvxProcVariable* f = AddProc(p.main, u"F", true, fvtInt, {{u"a", fvtInt}});
    TvxScript* l = f->Prog();
    TvxVariable* i = AddVar(*l, u"i", fvtInt);
    TvxVariable* fl = AddVar(*l, u"fl", fvtFloat);
    TvxStringVariable* s = AddStr(*l, u"s");
    TvxVariable* b = AddVar(*l, u"b", fvtBool);
    TvxVariable* v = AddVar(*l, u"v", fvtVariant);
    TvxCustomVariable* a = l->Find(u"a");
    Assign(l->Statement(), i, {5});
    Assign(l->Statement(), fl, {2.5});
    Assign(l->Statement(), s, {u"x"});
    Assign(l->Statement(), b, {true});
    Assign(l->Statement(), v, {3});
    Assign(l->Statement(), l->Find(u"Result"), {9});
    TvxVariable* got = AddVar(p.main, u"got", fvtInt);
    Assign(p.Root(), got, {CallD(&p.main, f, {E(&p.main, {4})})});
    p.main.Execute();
    EXPECT_EQ(Int(got), 9);
    EXPECT_EQ(Int(i), clear ? 0 : 5);
    EXPECT_DOUBLE_EQ(fl->GetValue().AsDouble(), clear ? 0.0 : 2.5);
    EXPECT_EQ(s->Str(), clear ? u"" : u"x");
    EXPECT_TRUE(b->GetValue().AsBoolean());
    EXPECT_EQ(v->GetValue().IsNull(), clear);
    EXPECT_EQ(Int(l->Find(u"Result")), 9);
    EXPECT_EQ(Int(a), 4);
  }
}

TEST(Procs, UnassignedResultIsTheKindsZero) {
  struct Case {
    TvxVarType typ;
    Variant expected;
  };
  const Case cases[] = {{fvtInt, Variant(0)}, {fvtFloat, Variant(0.0)}, {fvtBool, Variant(false)},
                        {fvtString, Variant(u"")}, {fvtVariant, Variant()}};
  for (const Case& c : cases) {
    TvxScript s;
    TvxProcVariable* f = AddProc(s, u"F", true, c.typ, {});
    f->Prog()->Find(u"Result")->SetValue(Variant(1));  // a value left from an earlier call
    Variant r = f->GetValue();
    EXPECT_EQ(r.VarType(), c.expected.VarType()) << c.typ;
    EXPECT_TRUE(VarEquals(r, c.expected)) << c.typ;
  }
  TvxScript s;
  EXPECT_TRUE(AddProc(s, u"P", false, fvtVariant, {})->GetValue().IsNull());
}

// A Result with a write hook is reset through its SetValue, so the hook sees
// the reset of every call.
TEST(Procs, ResultResetGoesThroughAWriteHook) {
  for (TvxVarType typ : {fvtInt, fvtFloat}) {
    TvxScript s;
    TvxProcVariable* f = AddProc(s, u"F", true, typ, {});
    TvxCustomVariable* result = f->Prog()->Find(u"Result");
    result->SetValue(Variant(3));
    std::vector<Variant> seen;
    result->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant& nv, bool&) {
      seen.push_back(nv);
    };
    f->GetValue();
    f->GetValue();
    ASSERT_EQ(seen.size(), 2u) << typ;
    for (const Variant& v : seen) {
      EXPECT_EQ(v.VarType(), typ == fvtInt ? varInteger : varDouble) << typ;
      EXPECT_EQ(v.AsDouble(), 0.0) << typ;
    }
  }
}

TEST(Procs, ProgNameNamesTheRunningProcedure) {
  Program p;
  TvxProcVariable* proc = AddProc(p.main, u"Worker", false, fvtVariant, {});
  String seen;
  TvxVariable* probe = AddVar(p.main, u"probe", fvtInt, Variant(0));
  probe->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
    seen = p.main.ProgName();
    return Variant::Null();
  };
  TvxVariable* x = AddVar(p.main, u"x", fvtInt);
  Assign(proc->Prog()->Statement(), x, {probe});
  CallS(p.Root(), CallD(&p.main, proc, {}));
  p.main.Execute();
  EXPECT_EQ(seen, u"Worker");
  EXPECT_EQ(p.main.ProgName(), u"");
  EXPECT_EQ(p.main.ProgRunning(), nullptr);
}

// The name stays while the procedure runs, also after a recursive call of it returned.
TEST(Procs, ProgNameOutlivesARecursiveCall) {
  Program p;
  TvxProcVariable* proc = AddProc(p.main, u"Worker", false, fvtVariant, {{u"n", fvtInt}});
  TvxScript* l = proc->Prog();
  std::vector<String> seen;
  TvxVariable* probe = AddVar(p.main, u"probe", fvtInt, Variant(0));
  probe->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
    seen.push_back(p.main.ProgName());
    return Variant::Null();
  };
  TvxVariable* x = AddVar(p.main, u"x", fvtInt);
  auto* iff = If(l->Statement(), {l->Find(u"n"), ">", 0});
  CallS(iff, CallD(l, proc, {E(l, {l->Find(u"n"), "-", 1})}));
  Assign(l->Statement(), x, {probe});
  CallS(p.Root(), CallD(&p.main, proc, {E(&p.main, {2})}));
  p.main.Execute();
  ASSERT_EQ(seen.size(), 3u);
  for (const String& name : seen) EXPECT_EQ(name, u"Worker");
  EXPECT_EQ(p.main.ProgName(), u"");
  EXPECT_EQ(proc->FrameCount(), 0);
}

namespace {

// main: try Forever() except cls := ExceptionClassName; msg := ExceptionMessage end; after := 1
// Forever calls itself as a statement, or inside an expression (1 + Forever()).
struct Unbounded {
  Program p;
  TvxProcVariable* proc;
  TvxStringVariable* cls;
  TvxStringVariable* msg;
  TvxVariable* after;

  explicit Unbounded(bool inExpression) {
    proc = AddProc(p.main, u"Forever", true, fvtInt, {});
    TvxScript* l = proc->Prog();
    if (inExpression)
      Assign(l->Statement(), l->Find(u"Result"), {1, "+", CallD(l, proc, {})});
    else
      CallS(l->Statement(), CallD(l, proc, {}));
    cls = AddStr(p.main, u"cls");
    msg = AddStr(p.main, u"msg");
    after = AddVar(p.main, u"after", fvtInt, Variant(0));
    auto* t = Append(p.Root(), new TvxTryStmt(&p.main, Pos(1), String()));
    t->SetIsExcept(true);
    CallS(t, CallD(&p.main, proc, {}), 2);
    Assign(t->ExceptStmt(), cls, {p.global.Find(u"ExceptionClassName")}, 3);
    Assign(t->ExceptStmt(), msg, {p.global.Find(u"ExceptionMessage")}, 4);
    Assign(p.Root(), after, {1}, 5);
  }

  void RunAndCheck() {
    EXPECT_NO_THROW(p.main.Execute());
    EXPECT_EQ(cls->Str(), u"EStackOverflow");
    EXPECT_EQ(msg->Str(), u"Stack overflow");
    EXPECT_EQ(after->GetValue().AsInteger(), 1);
    EXPECT_FALSE(proc->Executing());
    EXPECT_EQ(proc->FrameCount(), 0);
    EXPECT_EQ(vxRunDepth(), 0);
  }
};

}  // namespace

TEST(Procs, UnboundedRecursionIsACatchableError) {
  for (bool inExpression : {false, true}) {
    SCOPED_TRACE(inExpression ? "in an expression" : "as a statement");
    Unbounded u(inExpression);
    u.RunAndCheck();
    u.RunAndCheck();  // and the script can run again
  }
}

// A host thread with a small stack gets a smaller limit: still an error, not a crash.
TEST(Procs, UnboundedRecursionOnASmallThreadStack) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 512 * 1024), 0);
  pthread_t thread;
  auto body = [](void*) -> void* {
    for (bool inExpression : {false, true}) {
      Unbounded u(inExpression);
      u.RunAndCheck();
    }
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, nullptr), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

namespace {

// Stack address and units in use at each read of a probe variable.
struct StackProbe {
  std::vector<std::pair<std::uintptr_t, int>> samples;
  void Attach(TvxVariable* v) {
    v->OnGetVarValue = [this](const String&, TvxVarType, const Variant&) {
      volatile char here = 0;
      samples.push_back({reinterpret_cast<std::uintptr_t>(&here), vxRunDepth()});
      return Variant::Null();
    };
  }
  // Stack bytes per unit between the second and the last sample.
  double BytesPerUnit() const {
    auto [a, da] = samples[1];
    auto [b, db] = samples.back();
    return static_cast<double>(a - b) / (db - da);
  }
};

}  // namespace

// The limit counts units of vxBytesPerDepthUnit bytes: the frames a unit stands
// for must not be larger in this build, or deep recursion could still reach
// the end of the stack.
TEST(Procs, StackUsePerUnitStaysWithinTheCalibration) {
  for (int pattern = 0; pattern < 3; ++pattern) {
    Program p;
    StackProbe probe;
    TvxVariable* pv = AddVar(p.main, u"probe", fvtInt, Variant(0));
    probe.Attach(pv);
    TvxProcVariable* proc = AddProc(p.main, u"P", true, fvtInt, {{u"n", fvtInt}});
    TvxScript* l = proc->Prog();
    TvxCustomVariable* n = l->Find(u"n");
    Assign(l->Statement(), AddVar(*l, u"sink", fvtInt), {pv});
    auto* iff = If(l->Statement(), {n, ">", 0});
    auto recurse = [&] { return CallD(l, proc, {E(l, {n, "-", 1})}); };
    if (pattern == 0) {
      CallS(iff, recurse());
    } else if (pattern == 1) {
      auto* t = Append(iff, new TvxTryStmt(l, Pos(1), String()));
      t->SetIsExcept(true);
      CallS(t, recurse());
    } else {
      Assign(iff, l->Find(u"Result"), {1, "+", recurse(), "*", 0});
    }
    std::unique_ptr<TvxDesignator> call(CallD(&p.main, proc, {E(&p.main, {50})}));
    call->GetValue();
    ASSERT_EQ(probe.samples.size(), 51u);
    EXPECT_LE(probe.BytesPerUnit(), vxBytesPerDepthUnit) << "pattern " << pattern;
  }
  // Nodes of a deep expression: the probe is read at the bottom of the tree.
  TvxScript s;
  StackProbe probe;
  TvxVariable* pv = AddVar(s, u"probe", fvtInt, Variant(0));
  probe.Attach(pv);
  for (int depth : {10, 10, 1000}) {
    auto e = std::make_unique<TvxExpression>(&s);
    e->AddDesignator(VarD(&s, pv));
    for (int i = 1; i < depth; ++i) {
      e->AddOperator(u"+");
      e->AddConst(Variant(1));
    }
    e->Finalize();
    e->GetValue();
  }
  EXPECT_LE(probe.BytesPerUnit(), vxBytesPerDepthUnit);
}

TEST(Procs, CallFunctionFromTheHost) {
  Program p;
  TvxProcVariable* add = AddProc(p.main, u"Add", true, fvtInt, {{u"a", fvtInt}, {u"b", fvtInt, true}});
  TvxScript* l = add->Prog();
  Assign(l->Statement(), l->Find(u"Result"), {l->Find(u"a"), "+", l->Find(u"b")});
  Assign(l->Statement(), l->Find(u"b"), {100});
  AddVar(p.main, u"notAProc", fvtInt, Variant(1));
  TvxScript child;
  child.SetParent(&p.main);

  EXPECT_EQ(p.main.CallFunction(u"Add", Variant::ArrayOf({Variant(2), Variant(3)}), false).AsInteger(), 5);
  EXPECT_TRUE(p.main.CallFunction(u"notAProc", Variant(), true).IsNull());
  EXPECT_TRUE(child.CallFunction(u"Add", Variant(), false).IsNull());
  EXPECT_EQ(child.CallFunction(u"Add", Variant::ArrayOf({Variant(1), Variant(1)}), true).AsInteger(), 2);
  EXPECT_TRUE(p.main.CallFunction2(nullptr, Variant()).IsNull());
  EXPECT_EQ(p.main.CallFunction2(add, Variant::ArrayOf({Variant(4), Variant(4)})).AsInteger(), 8);

  Variant args = Variant::ArrayOf({Variant(7), Variant(1)});
  EXPECT_EQ(p.main.CallFunction1(u"Add", args, true).AsInteger(), 8);
  EXPECT_EQ(args.GetElement({0}).AsInteger(), 7);
  EXPECT_EQ(args.GetElement({1}).AsInteger(), 100);
}

// F(n): t := n; if n > 0 then Result := host + t, where reading host calls
// F(n - 1) through CallFunction: the re-entrant call saves F's locals and
// restores them, so F(3) = 3 + 2 + 1 + 0.
TEST(Procs, ReentrantCallFromTheHostRestoresLocals) {
  Program p;
  TvxProcVariable* f = AddProc(p.main, u"F", true, fvtInt, {{u"n", fvtInt}});
  TvxScript* l = f->Prog();
  TvxCustomVariable* n = l->Find(u"n");
  TvxVariable* t = AddVar(*l, u"t", fvtInt);
  TvxVariable* host = AddVar(p.main, u"host", fvtInt, Variant(0));
  host->OnGetVarValue = [&p, n](const String&, TvxVarType, const Variant&) {
    return p.main.CallFunction(u"F", Variant::ArrayOf({Variant(n->GetValue().AsInteger() - 1)}), true);
  };
  Assign(l->Statement(), t, {n});
  Assign(If(l->Statement(), {n, ">", 0}), l->Find(u"Result"), {host, "+", t});
  EXPECT_EQ(p.main.CallFunction(u"F", Variant::ArrayOf({Variant(3)}), true).AsInteger(), 6);
  EXPECT_EQ(f->FrameCount(), 0);
}

TEST(Procs, TerminateReachesNestedProcedures) {
  Program p;
  TvxProcVariable* outer = AddProc(p.main, u"Outer", false, fvtVariant, {});
  TvxProcVariable* inner = AddProc(*outer->Prog(), u"Inner", false, fvtVariant, {});
  p.main.Terminate();
  EXPECT_TRUE(outer->Prog()->FTerminated);
  EXPECT_TRUE(inner->Prog()->FExitCalled);
  EXPECT_TRUE(inner->Prog()->FTerminated);
}

// What a recursion works out from the local scope's registry (the items its
// frames save, the slots of its activations) is worked out again when the
// registry changes, also when a local is replaced and the count stays: the
// removed local is not touched again (the sanitizer build sees any touch).
TEST(Procs, ReplacedLocalIsNotSavedAfterItsRemoval) {
  Program p;
  TvxProcVariable* fact = Factorial(p.main);
  TvxScript* l = fact->Prog();
  TvxCustomVariable* spare = AddVar(*l, u"spare", fvtInt, Variant(3));
  std::unique_ptr<TvxDesignator> call(CallD(&p.main, fact, {E(&p.main, {5})}));
  EXPECT_EQ(call->GetValue().AsInteger(), 120);
  const int count = l->Count();
  l->Remove(spare);
  delete spare;
  TvxVariable* other = AddVar(*l, u"other", fvtInt, Variant(4));
  ASSERT_EQ(l->Count(), count);
  EXPECT_EQ(call->GetValue().AsInteger(), 120);
  EXPECT_EQ(Int(other), 4);  // a local keeps its value through the recursion
  EXPECT_EQ(fact->FrameCount(), 0);
  EXPECT_EQ(fact->ActivationCount(), 0u);
}
