// Script object hot paths: name look-up in the registry and a variable read.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/vx_iinterpreter.h"

using namespace vx;

namespace {

// A registry of the size of the global unit with the libraries in it.
void FillRegistry(TvxScript& s, int n) {
  s.AddType(u"Variant", fvtVariant);
  for (int i = 0; i < n; ++i) s.AddVariable(String::fromAscii("Name" + std::to_string(i)), u"Variant", Variant(i));
}

void BM_RegistryLookUp(benchmark::State& state) {
  TvxScript s;
  FillRegistry(s, static_cast<int>(state.range(0)));
  String name = u"NAME123";
  for (auto _ : state) benchmark::DoNotOptimize(s.Find(name));
}
BENCHMARK(BM_RegistryLookUp)->Arg(300)->Arg(3000);

void BM_RegistryLookUpCyrillic(benchmark::State& state) {
  TvxScript s;
  FillRegistry(s, 300);
  s.AddConst(u"Скорость_света", u"Variant", Variant(299792458));
  String name = u"скорость_света";
  for (auto _ : state) benchmark::DoNotOptimize(s.Find(name));
}
BENCHMARK(BM_RegistryLookUpCyrillic);

void BM_VariableRead(benchmark::State& state) {
  TvxVariable v(u"x", fvtInt, u"Integer");
  v.SetValue(Variant(5));
  TvxCustomVariable* item = &v;
  for (auto _ : state) benchmark::DoNotOptimize(item->GetValue());
}
BENCHMARK(BM_VariableRead);

}  // namespace
