// The interpreter's inner loop on trees built by hand the way the builder
// builds them: a while loop and a for loop summing integers, a recursive
// Fibonacci function, and reading a string character by character. The
// counter "per_iter" is the time per loop iteration (per call for fib).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/vx_iinterpreter.h"

using namespace vx;

namespace {

TvxDesignator* VarD(TvxScript* prog, TvxCustomVariable* v) {
  auto general = std::make_unique<TvxDesignator>(prog);
  general->Add(new TvxDesignatorItem(v));
  general->Finalize();
  TvxDesignator* d = general->Kind() == dkVariable ? new TvxVariableDesignator(prog) : nullptr;
  if (!d) return general.release();
  d->Borrow(general.get());
  return d;
}

// An expression «a op b» where each side is a variable (non-null) or a constant.
TvxExpression* Bin(TvxScript* prog, TvxCustomVariable* a, int ca, const char16_t* op, TvxCustomVariable* b, int cb) {
  auto* e = new TvxExpression(prog);
  if (a) e->AddDesignator(VarD(prog, a)); else e->AddConst(Variant(ca));
  e->AddOperator(op);
  if (b) e->AddDesignator(VarD(prog, b)); else e->AddConst(Variant(cb));
  e->Finalize();
  return e;
}

// «target := expression», as the builder makes it (rewritten where it can be).
void Assign(TvxStatement* list, TvxCustomVariable* target, TvxExpression* e) {
  TvxScript* prog = list->Program();
  TvxDesignator* d = VarD(prog, target);
  String mod = e->Optimize(d);
  TvxAssignmentStmt* s = mod == u"+" ? new TvxAssignPlusStmt(prog, TvxSourcePos::Of(1, 1), String())
                                     : new TvxAssignmentStmt(prog, TvxSourcePos::Of(1, 1), String());
  list->Add(s);
  s->SetDesignator(d);
  s->SetExpression(e);
  s->Optimize();
}

TvxVariable* Var(TvxScript& s, const char16_t* name, TvxVarType typ) {
  auto* v = new TvxVariable(name, typ, String());
  s.Add(name, v);
  return v;
}

constexpr int kLoop = 10000;

// Time per unit of work (shown with its SI prefix), Count units per benchmark iteration.
benchmark::Counter NsPer(const benchmark::State& state, double Count) {
  return benchmark::Counter(Count * static_cast<double>(state.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// s := 0; i := 0; while i < n do begin s := s + i; i := i + 1 end
void BM_WhileSum(benchmark::State& state) {
  TvxScript p;
  TvxVariable* s = Var(p, u"s", fvtInt);
  TvxVariable* i = Var(p, u"i", fvtInt);
  TvxVariable* n = Var(p, u"n", fvtInt);
  n->SetValue(Variant(kLoop));
  Assign(p.Statement(), s, Bin(&p, nullptr, 0, u"+", nullptr, 0));
  Assign(p.Statement(), i, Bin(&p, nullptr, 0, u"+", nullptr, 0));
  auto* w = new TvxWhileStmt(&p, TvxSourcePos::Of(3, 1), String());
  p.Statement()->Add(w);
  w->SetCondition(Bin(&p, i, 0, u"<", n, 0));
  Assign(w, s, Bin(&p, s, 0, u"+", i, 0));
  Assign(w, i, Bin(&p, i, 0, u"+", nullptr, 1));
  for (auto _ : state) p.Execute();
  if (s->GetValue().AsInteger() != (kLoop - 1) * kLoop / 2) state.SkipWithError("wrong sum");
  state.counters["per_iter"] = NsPer(state, double(kLoop));
}
BENCHMARK(BM_WhileSum);

// for i := 1 to n do s := s + i
void BM_ForSum(benchmark::State& state) {
  TvxScript p;
  TvxVariable* s = Var(p, u"s", fvtInt);
  TvxVariable* i = Var(p, u"i", fvtInt);
  Assign(p.Statement(), s, Bin(&p, nullptr, 0, u"+", nullptr, 0));
  auto* f = new TvxForStmt(&p, TvxSourcePos::Of(2, 1), String());
  p.Statement()->Add(f);
  f->SetVariable(i);
  f->SetBeginValue(Bin(&p, nullptr, 1, u"*", nullptr, 1));
  f->SetEndValue(Bin(&p, nullptr, kLoop, u"*", nullptr, 1));
  Assign(f, s, Bin(&p, s, 0, u"+", i, 0));
  for (auto _ : state) p.Execute();
  if (s->GetValue().AsInteger() != (kLoop + 1) * kLoop / 2) state.SkipWithError("wrong sum");
  state.counters["per_iter"] = NsPer(state, double(kLoop));
}
BENCHMARK(BM_ForSum);

// function fib(n: Integer): Integer;
// begin if n < 2 then Result := n else Result := fib(n - 1) + fib(n - 2) end;
void BM_Fib(benchmark::State& state) {
  TvxScript p;
  auto* fib = new TvxProcVariable(u"fib", fvtInt, String(), &p, true);
  auto* n = new TvxParamItem(u"n", fvtInt, String(), false, false);
  fib->AddParam(n);
  p.Add(u"fib", fib);
  TvxScript* l = fib->Prog();
  TvxCustomVariable* result = l->Find(u"Result");
  auto* iff = new TvxIfStmt(l, TvxSourcePos::Of(2, 1), String());
  l->Statement()->Add(iff);
  iff->SetCondition(Bin(l, n, 0, u"<", nullptr, 2));
  Assign(iff, result, Bin(l, n, 0, u"+", nullptr, 0));
  auto call = [&](int k) {
    auto* d = new TvxDesignator(l);
    auto* step = new TvxDesignatorItem(fib);
    step->Add(Bin(l, n, 0, u"-", nullptr, k));
    d->Add(step);
    d->Finalize();
    return d;
  };
  auto* sum = new TvxExpression(l);
  sum->AddDesignator(call(1));
  sum->AddOperator(u"+");
  sum->AddDesignator(call(2));
  sum->Finalize();
  Assign(iff->ElseStmt(), result, sum);

  const int arg = static_cast<int>(state.range(0));
  long calls = 0;
  for (long a = 0, b = 1, k = 0; k <= arg; ++k) {  // fib(k) makes 2*fib(k+1)-1 calls
    long c = a + b;
    a = b;
    b = c;
    calls = 2 * a - 1;
  }
  for (auto _ : state) {
    n->SetValue(Variant(arg));
    benchmark::DoNotOptimize(fib->GetValue());
  }
  n->SetValue(Variant(arg));
  if (fib->GetValue().AsInteger() != 6765 && arg == 20) state.SkipWithError("wrong fib");
  state.counters["per_iter"] = NsPer(state, double(calls));
}
BENCHMARK(BM_Fib)->Arg(20);

// for i := 1 to Length(s) do c := s[i]  (the string short cut)
void BM_StringChars(benchmark::State& state) {
  TvxScript p;
  auto* s = new TvxStringVariable(u"s", fvtString, String());
  p.Add(u"s", s);
  s->SetValue(Variant(String(kLoop, u'x')));
  TvxVariable* c = Var(p, u"c", fvtVariant);
  TvxVariable* i = Var(p, u"i", fvtInt);
  auto* helper = new TvxCustomHelper(u"__StringHelper", fvtChar, String());
  helper->Add(new TvxParamItem(String(), fvtInt, String(), false, false));
  p.Add(u"__StringHelper", helper);
  auto* f = new TvxForStmt(&p, TvxSourcePos::Of(1, 1), String());
  p.Statement()->Add(f);
  f->SetVariable(i);
  f->SetBeginValue(Bin(&p, nullptr, 1, u"*", nullptr, 1));
  f->SetEndValue(Bin(&p, nullptr, kLoop, u"*", nullptr, 1));
  auto general = std::make_unique<TvxDesignator>(&p);
  general->Add(new TvxDesignatorItem(s));
  auto* step = new TvxDesignatorItem(helper);
  auto* index = new TvxExpression(&p);
  index->AddDesignator(VarD(&p, i));
  index->Finalize();
  step->Add(index);
  general->Add(step);
  general->Finalize();
  auto* chr = new TvxStringDesignator(&p);
  chr->Borrow(general.get());
  auto* e = new TvxExpression(&p);
  e->AddDesignator(chr);
  e->Finalize();
  Assign(f, c, e);
  for (auto _ : state) p.Execute();
  if (c->GetValue().AsString() != u"x") state.SkipWithError("wrong character");
  state.counters["per_iter"] = NsPer(state, double(kLoop));
}
BENCHMARK(BM_StringChars);

}  // namespace
