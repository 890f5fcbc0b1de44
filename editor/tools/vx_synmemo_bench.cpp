// Times what one keystroke costs the editor model on a large script: the text
// replacement, the undo snapshot and the recolouring of the whole text.
//
//   vx_synmemo_bench [LINES] [KEYS]
//
// Prints the mean, median and worst time of a typed character, of Enter and of
// a recolouring alone, in milliseconds: wall-clock time, and the thread's CPU
// time, which a busy machine does not inflate.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "editor/vx_synmodel.h"

using namespace vx;

namespace {

std::vector<String> MakeScript(int lines) {
  static const char16_t* const kBody[] = {
      u"procedure Step{N}(var Total: Integer; const Name: string);",
      u"var",
      u"  I, J: Integer; { loop counters }",
      u"begin",
      u"  for I := 1 to 10 do",
      u"    Total := Total + I * 2 - (J div 3); // running sum",
      u"  if Name = 'it''s done' then",
      u"    ShowMessage('Step ' + IntToStr(Total))",
      u"  else (* nothing to say *)",
      u"    Total := Total mod 7;",
      u"end;",
      u"",
  };
  std::vector<String> text;
  text.reserve(lines);
  for (int i = 0; i < lines; ++i) text.emplace_back(kBody[i % 12]);
  return text;
}

struct TStats {
  double Mean, Median, Worst;
};

TStats Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  return {sum / ms.size(), ms[ms.size() / 2], ms.back()};
}

double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <class F>
void Time(const char* what, int count, F step) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < count; ++i) {
    const double c0 = CpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    step(i);
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(CpuMs() - c0);
    wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  for (auto [kind, s] : {std::pair{"wall", Summary(wall)}, std::pair{"cpu", Summary(cpu)}})
    std::printf("%-18s %-4s  mean %6.2f ms   median %6.2f ms   worst %6.2f ms\n", what, kind, s.Mean, s.Median,
                s.Worst);
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int keys = argc > 2 ? std::atoi(argv[2]) : 200;
  TvxSynMemoModel memo;
  memo.SetWindowSize(100, 50);
  memo.SetLines(MakeScript(lines));
  memo.SetPos(5, lines / 2);
  std::printf("%d lines, %d characters\n", memo.LineCount(), static_cast<int>(memo.Text().size()));

  Time("typed character", keys, [&](int i) { memo.KeyPress(i % 2 ? u'x' : u'('); });
  Time("Enter", keys / 4, [&](int) { memo.KeyDown(vkReturn, 0); });
  Time("recolouring alone", keys / 4, [&](int) { memo.UpdateSyntax(); });
  return 0;
}
