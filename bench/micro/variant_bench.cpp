// The costs every evaluated expression pays: copying a text, copying a Variant
// that holds one, adding two Integers and comparing two Integers. The operands
// pass through DoNotOptimize so the compiler cannot fold the work away.
#include <benchmark/benchmark.h>

#include "rtl/vx_variant.h"

using namespace vx;

static void StringCopy(benchmark::State& state) {
  String s(u"a text of some length");
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    String c(s);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(StringCopy);

static void VariantCopyOfString(benchmark::State& state) {
  Variant v(String(u"a text of some length"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    Variant c(v);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(VariantCopyOfString);

static void VariantCopyOfInteger(benchmark::State& state) {
  Variant v(42);
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    Variant c(v);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(VariantCopyOfInteger);

static void VariantAddIntegers(benchmark::State& state) {
  Variant a(20), b(22);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    Variant r = VarOp(static_cast<const Variant&>(a), b, TVarOp::Add);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(VariantAddIntegers);

static void VariantCompareIntegers(benchmark::State& state) {
  Variant a(20), b(22);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    TVarCompare c = VarCompare(a, b);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(VariantCompareIntegers);

// For scale: the general path (operand classes, conversions).
static void VariantAddDoubles(benchmark::State& state) {
  Variant a(20.5), b(22.25);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    Variant r = VarOp(static_cast<const Variant&>(a), b, TVarOp::Add);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(VariantAddDoubles);

static void VariantConcatStrings(benchmark::State& state) {
  Variant a(u"left "), b(u"right");
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    Variant r = VarOp(static_cast<const Variant&>(a), b, TVarOp::Add);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(VariantConcatStrings);

BENCHMARK_MAIN();
