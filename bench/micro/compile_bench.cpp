// The cost of one small compile as a fuzz target or a host with many short
// scripts pays it: a fresh script object under the global unit (the system and
// classes libraries), given a tiny program and compiled. The global unit and
// the grammar are made before the first iteration, as a long-running process
// has them.
#include <benchmark/benchmark.h>

#include "engine/vx_iinterpreter.h"
#include "libraries/vx_isysrtti_functions.h"

using namespace vx;

namespace {

// Not inlined, so that a profiler can count the instructions of one call.
[[gnu::noinline]] void CompileOnce(const String& Text) {
  TvxScript s;
  s.SetParent(vxGlobalUnit());
  s.Lines()->SetText(Text);
  if (!s.Compile()) std::abort();
}

// The first compile, which also reads the grammar.
[[gnu::noinline]] void WarmUp(const String& Text) { CompileOnce(Text); }

void BM_CompileTiny(benchmark::State& state) {
  const String text = u"begin end.";
  WarmUp(text);
  for (auto _ : state) CompileOnce(text);
}
BENCHMARK(BM_CompileTiny);

void BM_CompileSmall(benchmark::State& state) {
  const String text =
      u"var i, s: Integer;\n"
      u"function Twice(x: Integer): Integer; begin Result := x * 2; end;\n"
      u"begin\n  s := 0;\n  for i := 1 to 10 do s := s + Twice(i);\n  ShowMessage(IntToStr(s));\nend.";
  WarmUp(text);
  for (auto _ : state) CompileOnce(text);
}
BENCHMARK(BM_CompileSmall);

}  // namespace

BENCHMARK_MAIN();
