// Member helpers on the hot path: a host method call with two arguments in both
// callback styles, property reads (callback and published), array element and
// text character access. The counter "allocs" is the number of heap
// allocations (malloc calls) per iteration.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_components.h"

namespace {

// Runs for the whole process and also counts allocations made by the benchmark library, so only
// the difference between two readings means anything. The increment is not atomic, so the counting
// assumes a single allocating thread.
std::size_t gAllocations = 0;

}  // namespace

// Every heap block (operator new and the text buffers alike) comes from malloc;
// the C library's own entry does the work (glibc).
extern "C" void* __libc_malloc(std::size_t n);
// Defining malloc in the program takes the place of the C library's symbol. The body has to call
// the internal entry, because calling malloc here would recurse without end. Calls to calloc and
// realloc enter glibc elsewhere and are not counted.
extern "C" void* malloc(std::size_t n) {
  ++gAllocations;
  return __libc_malloc(n);
}

using namespace vx;

namespace {

// Takes the reading made just before the loop, so that setup is left out. kAvgIterations divides
// the difference by the iteration count: 3000 allocations over 1000 iterations show as 3.
void CountAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gAllocations - before), benchmark::Counter::kAvgIterations);
}

void BM_MethodCallArrayStyle(benchmark::State& state) {
  TvxScript s;
  s.AddType(u"Integer", fvtInt);
  TvxMethodHelper* m = s.AddMethod(u"function Add(a, b: Integer): Integer",
                                   [](TObject*, const TClass*, const String&, Variant& p) {
                                     // In this style both arguments arrive in one Variant array,
                                     // indexed from 0; here 1 + 2 gives 3.
                                     return Variant(p.GetElement({0}).AsInteger() + p.GetElement({1}).AsInteger());
                                   });
  std::size_t before = gAllocations;
  for (auto _ : state) {
    // Setting the arguments is part of each measured call, so any allocation it makes is counted
    // too.
    m->Params(0)->SetValue(Variant(1));
    m->Params(1)->SetValue(Variant(2));
    benchmark::DoNotOptimize(m->GetValue());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_MethodCallArrayStyle);

void BM_MethodCallHelperStyle(benchmark::State& state) {
  TvxScript s;
  s.AddType(u"Integer", fvtInt);
  TvxMethodHelper* m = s.AddMethod(u"function Add(a, b: Integer): Integer",
                                   [](TObject*, const TClass*, const String&, TvxMethodHelper* c) {
                                     // Same signature and arguments as the array style, but read
                                     // from the helper by index, so the two results can be
                                     // compared directly.
                                     return Variant(c->GetVParam(0).AsInteger() + c->GetVParam(1).AsInteger());
                                   });
  std::size_t before = gAllocations;
  for (auto _ : state) {
    m->Params(0)->SetValue(Variant(1));
    m->Params(1)->SetValue(Variant(2));
    benchmark::DoNotOptimize(m->GetValue());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_MethodCallHelperStyle);

void BM_PropertyReadCallback(benchmark::State& state) {
  TvxScript s;
  s.AddType(u"Integer", fvtInt);
  TvxClassVariable* cls = s.AddClass(TComponent::StaticClass(), String());
  TvxPropertyHelper* p =
      cls->AddProperty(u"Count", u"Integer", [](TObject*, const TClass*, const String&) { return Variant(3); });
  TComponent c;
  // Built once outside the loop, so that wrapping the handle is not counted.
  Variant parent(c.Handle());
  std::size_t before = gAllocations;
  for (auto _ : state) {
    p->SetParentValue(parent);
    benchmark::DoNotOptimize(p->GetValue());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_PropertyReadCallback);

void BM_PropertyReadPublished(benchmark::State& state) {
  TvxScript s;
  TvxClassVariable* cls = s.AddClass(TComponent::StaticClass(), String());
  // Tag is looked up, not added here. The static_cast checks nothing, so the entry found must be a
  // TvxPropertyHelper.
  auto* p = static_cast<TvxPropertyHelper*>(cls->Find(u"Tag"));
  TComponent c;
  c.SetTag(5);
  Variant parent(c.Handle());
  std::size_t before = gAllocations;
  for (auto _ : state) {
    p->SetParentValue(parent);
    benchmark::DoNotOptimize(p->GetValue());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_PropertyReadPublished);

void BM_ArrayElementWrite(benchmark::State& state) {
  TvxVariable a(u"a", fvtArray, String());
  a.SetValue(Variant::CreateArray({TVarArrayBound{0, 999}}));
  TvxArrayHelper h(String(), fvtInt, String());
  h.Add(new TvxParamItem(String(), fvtInt, String(), false, false));
  std::int32_t i = 0;
  std::size_t before = gAllocations;
  for (auto _ : state) {
    h.SetParentRef(&a);
    h.SetParentValue(a.GetValue());
    h.Params(0)->SetValue(Variant(i));
    h.SetValue(Variant(i));
    // Keeps the index within 0 to 999, the bounds of the array: after 999, (999 + 1) % 1000 is 0.
    i = (i + 1) % 1000;
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_ArrayElementWrite);

void BM_StringCharRead(benchmark::State& state) {
  TvxStringVariable s(u"s", fvtString, String());
  s.SetValue(Variant(u"The quick brown fox"));
  // Unlike the array helper above, it is given no index parameter here, yet Params(0) is used
  // below.
  TvxStringHelper h;
  std::size_t before = gAllocations;
  for (auto _ : state) {
    h.SetParentRef(&s);
    h.SetParentValue(s.GetValue());
    h.Params(0)->SetValue(Variant(5));
    benchmark::DoNotOptimize(h.GetValue());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_StringCharRead);

}  // namespace

BENCHMARK_MAIN();
