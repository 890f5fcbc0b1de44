// Scanner throughput on a large generated Pascal-like source (20,000 lines of
// declarations, assignments, calls, strings, numbers and comments, Latin and
// Cyrillic names), read token by token the way the grammar interpreter does:
// skip, then try number, string, word (with the keyword check) and punctuation.
#include <benchmark/benchmark.h>

#include <string>

#include "frontend/vx_iparser.h"

using namespace vx;

namespace {

const char16_t* const kKeywords[] = {
    u"and", u"array", u"begin", u"case", u"const", u"div", u"do", u"downto", u"else", u"end", u"except",
    u"finally", u"for", u"function", u"if", u"in", u"is", u"mod", u"nil", u"not", u"of", u"or", u"procedure",
    u"program", u"record", u"repeat", u"set", u"shl", u"shr", u"then", u"to", u"try", u"type", u"until",
    u"uses", u"var", u"while", u"with", u"xor",
};

String MakeSource(int lines) {
  std::u16string s;
  s.reserve(static_cast<std::size_t>(lines) * 48);
  for (int i = 0; i < lines; ++i) {
    std::u16string n;
    for (char c : std::to_string(i)) n += static_cast<char16_t>(c);
    switch (i % 8) {
      case 0: s += u"var Counter" + n + u": Integer; // counts things\r\n"; break;
      case 1: s += u"  Counter" + n + u" := Counter" + n + u" + $1F * 2.5e3 - " + n + u";\r\n"; break;
      case 2: s += u"  ShowMessage('line ' + IntToStr(" + n + u") + ' it''s done'#13#10);\r\n"; break;
      case 3: s += u"  { a block comment about line " + n + u" }\r\n"; break;
      case 4: s += u"  if Экран_Курсор" + n + u" > 0.125 then Скорость_света := 3.0E8;\r\n"; break;
      case 5: s += u"  (* another comment *) while x" + n + u" < 10 do x" + n + u" := x" + n + u" + 1;\r\n"; break;
      case 6: s += u"  List.Add('item ' + Format('%d', [" + n + u"]));\r\n"; break;
      default: s += u"end;\r\n"; break;
    }
  }
  return String(s);
}

struct Scan {
  std::size_t tokens = 0;
  std::size_t chars = 0;
};

// One pass over the text. With positions, every token also gets its position
// text, as the translator does for each leaf it emits.
Scan ScanAll(TvxParser& p, bool positions) {
  Scan r;
  p.SetPosition(1);
  for (;;) {
    p.SkipSpaces();
    String t = p.GetNumber();
    if (t.empty()) t = p.GetString();
    if (t.empty()) {
      t = p.GetIdent();
      if (t.empty()) {
        p.SetPosition(p.LastPosition());
        t = p.GetWord();
      }
    }
    if (t.empty()) t = p.GetChar();
    if (t.empty()) break;
    if (positions) r.chars += p.GetXYPosition().size();
    ++r.tokens;
    r.chars += t.size();
  }
  return r;
}

void Run(benchmark::State& state, bool positions) {
  TvxParser p;
  for (const char16_t* k : kKeywords) p.AddKeyword(k);
  String src = MakeSource(20000);
  p.SetText(src);
  std::size_t bytes = src.toUtf8().size();
  Scan last;
  for (auto _ : state) {
    last = ScanAll(p, positions);
    benchmark::DoNotOptimize(last);
  }
  if (p.Position() != p.Size() + 1) state.SkipWithError("scan stopped before the end");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["tokens"] = static_cast<double>(last.tokens);
  state.counters["lines"] = static_cast<double>(p.Lines().size());
}

void BM_ScanSource(benchmark::State& state) { Run(state, false); }
void BM_ScanSourceWithPositions(benchmark::State& state) { Run(state, true); }
void BM_SetText(benchmark::State& state) {
  TvxParser p;
  String src = MakeSource(20000);
  for (auto _ : state) p.SetText(src);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * src.toUtf8().size()));
}

}  // namespace

BENCHMARK(BM_ScanSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSourceWithPositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
