// How long a running script takes to end after another thread asks it to stop
// (RequestStop, what a host's Stop button calls), for work that spends its
// time in statements and for long library calls. Each case starts the script,
// waits until it reports that the long part has begun, lets it run 100 ms
// more, asks it to stop, and times the request until Execute returns.
//
//   bench_stop [REPEATS]     prints per case the worst and median latency in ms
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"

using namespace vx;
using Clock = std::chrono::steady_clock;

namespace {

struct Case {
  const char* name;
  const char* source;  // calls ShowMessage('go') when the long part begins
};

// A million distinct strings in an order far from sorted, made before 'go'.
#define VX_MILLION_STRINGS \
  "var sl: TStringList; i: Integer; s: String;\n" \
  "begin\n" \
  "  sl := TStringList.Create;\n" \
  "  for i := 1 to 1000000 do sl.Add(IntToStr((i mod 1000) * 100000 + i div 1000));\n"

const Case kCases[] = {
    {"endless empty loop", "begin ShowMessage('go'); while True do ; end."},
    {"endless arithmetic", "var i: Integer; begin ShowMessage('go'); while True do i := (i + 7) mod 1000; end."},
    {"deep recursion", "procedure P(n: Integer); begin if n > 0 then P(n - 1) else while True do ; end;\n"
                       "begin ShowMessage('go'); P(100000) end."},
    {"sort of 1,000,000 strings", VX_MILLION_STRINGS "  ShowMessage('go');\n  sl.Sort;\nend."},
    {"IndexOf in 1,000,000 strings", VX_MILLION_STRINGS "  ShowMessage('go');\n"
                                     "  while True do i := sl.IndexOf('absent');\nend."},
    {"Text of 1,000,000 strings", VX_MILLION_STRINGS "  ShowMessage('go');\n"
                                  "  while True do s := sl.Text;\nend."},
};

// One run: milliseconds from RequestStop to the end of Execute, or -1 when
// the script ended before it was asked (then the case is too short).
double StopOnce(TvxScript& Unit, const Case& C) {
  TvxScript script;
  script.SetParent(&Unit);
  std::atomic<bool> going{false};
  script.OnShowMessage = [&](const String&) { going = true; };
  script.Lines()->SetText(String::fromUtf8(C.source));
  if (!script.Compile()) {
    std::fprintf(stderr, "%s: %s %s\n", C.name, script.ErrorPos().toUtf8().c_str(), script.ErrorMsg().toUtf8().c_str());
    std::exit(1);
  }
  std::atomic<bool> done{false};
  Clock::time_point asked{}, ended{};
  std::thread stopper([&] {
    while (!going && !done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    asked = Clock::now();
    script.RequestStop();
  });
  try {
    script.Execute();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s: %s\n", C.name, e.Message().toUtf8().c_str());
  }
  ended = Clock::now();
  done = true;
  stopper.join();
  if (ended < asked) return -1;
  return std::chrono::duration<double, std::milli>(ended - asked).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // Deep recursion needs the large stack the runner gives scripts.
  int status = 0;
  vxRunOnLargeStack([&] {
    TvxScript& unit = *vxGlobalUnit();
    std::printf("%-32s %10s %10s\n", "stop latency (ms)", "worst", "median");
    for (const Case& c : kCases) {
      std::vector<double> ms;
      for (int r = 0; r < repeats; ++r) ms.push_back(StopOnce(unit, c));
      std::sort(ms.begin(), ms.end());
      if (ms.front() < 0) {
        std::printf("%-32s ended before the stop request\n", c.name);
        status = 1;
        continue;
      }
      std::printf("%-32s %10.1f %10.1f\n", c.name, ms.back(), ms[ms.size() / 2]);
    }
  });
  return status;
}
