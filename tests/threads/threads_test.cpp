// Several threads, each with its own script objects, compile and run at once.
// Run under ThreadSanitizer (./test --tsan) this is the check that nothing the
// threads share is written without synchronisation; in the ordinary build it
// checks that each thread's results and services stay its own.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_sysutils.h"

namespace vx {
namespace {

struct Job {
  const char* Source;
  const char* Expected;  // what ShowMessage showed, joined by "|"
};

// Different corners of the engine and the libraries: string lists and
// objects (handles), recursion and locals, string and format routines,
// exceptions, dates, Random through the object's own generator.
const Job kJobs[] = {
    {"var l: TStringList; i: Integer;\n"
     "begin l := TStringList.Create; l.Sorted := True;\n"
     "  for i := 1 to 50 do l.Add(IntToStr(i * 7 mod 13));\n"
     "  ShowMessage(IntToStr(l.Count) + ' ' + l[0] + ' ' + l[l.Count - 1]); l.Free end.",
     "13 0 9"},
    {"function Fib(n: Integer): Integer;\n"
     "begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2) end;\n"
     "begin ShowMessage(IntToStr(Fib(15))) end.",
     "610"},
    {"var s: String; i: Integer;\n"
     "begin s := ''; for i := 1 to 20 do s := s + Chr(64 + i);\n"
     "  ShowMessage(UpperCase(Copy(s, 3, 4)) + LowerCase(Copy(s, 1, 2)) + Format('%d-%s', [Length(s), s[20]])) end.",
     "CDEFab20-T"},
    {"var x: Integer;\n"
     "begin try x := 0; x := 10 div x except ShowMessage(ExceptionClassName) end;\n"
     "  try x := StrToInt('x1') except ShowMessage(ExceptionClassName) end end.",
     "EDivByZero|EConvertError"},
    {"var d: TDateTime;\n"
     "begin d := EncodeDate(2024, 2, 29) + 1; ShowMessage(FormatDateTime('yyyy-mm-dd', d));\n"
     "  ShowMessage(IntToStr(DayOfWeek(d))) end.",
     "2024-03-01|6"},
    {"var i: Integer; ok: Boolean;\n"
     "begin ok := True; for i := 1 to 100 do if (Random < 0) or (Random >= 1) then ok := False;\n"
     "  if ok then ShowMessage('in range') end.",
     "in range"},
    // Loop bodies run in place (element writes, an if, compound steps), a
    // while condition «c and e», continue in a repeat; a recursion whose
    // arguments and operands are computed in place.
    {"var f: array[0..200] of Boolean; i, j, n: Integer;\n"
     "begin for i := 2 to 200 do f[i] := True; n := 0;\n"
     "  for i := 2 to 200 do if f[i] then begin n := n + 1; j := i + i;\n"
     "    while j <= 200 do begin f[j] := False; j := j + i end end;\n"
     "  i := 0; while (i < 200) and not f[i + 2] do i := i + 1;\n"
     "  j := 0; repeat j := j + 3; if j mod 2 = 0 then continue; n := n + 1 until j > 30;\n"
     "  ShowMessage(IntToStr(n) + ' ' + IntToStr(i) + ' ' + IntToStr(j)) end.",
     "52 0 33"},
    {"function T(n: Integer): Integer;\n"
     "begin if n < 3 then Result := 1 else Result := T(n - 1) + T(n - 3) * 2 - T(n - 2) end;\n"
     "begin ShowMessage(IntToStr(T(18))) end.",
     "180"},
};

// Compiles and runs every job Rounds times, each in a fresh script object under
// this thread's global unit, with ShowMessage collected by the object itself.
// Returns the first mismatch, or an empty text.
std::string RunJobs(int First, int Rounds) {
  for (int round = 0; round < Rounds; ++round) {
    for (std::size_t k = 0; k < std::size(kJobs); ++k) {
      const Job& job = kJobs[(First + k) % std::size(kJobs)];
      TvxScript script;
      script.SetParent(vxGlobalUnit());
      std::string shown;
      script.OnShowMessage = [&shown](const String& m) {
        if (!shown.empty()) shown += '|';
        shown += m.toUtf8();
      };
      script.RandomGenerator = std::make_shared<TvxRandomGenerator>(7);
      script.Lines()->SetText(String::fromUtf8(job.Source));
      if (!script.Compile()) return script.ErrorPos().toUtf8() + ": " + script.ErrorMsg().toUtf8();
      script.Execute();
      if (shown != job.Expected) return "expected '" + std::string(job.Expected) + "', got '" + shown + "'";
    }
  }
  return std::string();
}

TEST(Threads, FourThreadsCompileAndRunTheirOwnScripts) {
  // Nothing may reach the process's handler: each object shows its own.
  std::atomic<int> leaked{0};
  TvxShowMessageHandler saved = vxSetShowMessageHandler([&leaked](const String&) { ++leaked; });
  SetFormatSettings(DefaultFormatSettings());

  constexpr int kThreads = 4, kRounds = 8;
  std::vector<std::string> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&results, t] { results[t] = RunJobs(t, kRounds); });
  for (std::thread& th : threads) th.join();
  vxSetShowMessageHandler(saved);

  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], "") << "thread " << t;
  EXPECT_EQ(leaked.load(), 0);
}

// Each thread has a global unit of its own, gone when the thread ends; the
// engine's objects live in one handle table that every thread can use.
TEST(Threads, GlobalUnitPerThreadAndHandlesSharedByAll) {
  TvxScript* mine = vxGlobalUnit();
  TvxScript* other = nullptr;
  std::int32_t handle = 0;
  TStringList list;
  std::thread([&] {
    other = vxGlobalUnit();
    handle = vxObjectToHandle(&list);
  }).join();
  EXPECT_NE(mine, nullptr);
  EXPECT_NE(other, mine);
  EXPECT_EQ(vxHandleToObject(handle), &list);
}

// A script object's generator makes its Random repeat whatever other threads
// draw meanwhile; Randomize on one object leaves another's sequence alone.
TEST(Threads, RandomFollowsTheObjectsOwnGenerator) {
  auto run = [](TvxScript& s) {
    s.Lines()->SetText(u"var i: Integer; t: String;\nbegin t := ''; for i := 1 to 5 do t := t + IntToStr(Trunc(Random * 1000)) + ','; ShowMessage(t) end.");
    std::string shown;
    s.OnShowMessage = [&shown](const String& m) { shown = m.toUtf8(); };
    if (!s.Compile()) return s.ErrorMsg().toUtf8();
    s.Execute();
    return shown;
  };
  TvxScript a, b;
  a.SetParent(vxGlobalUnit());
  b.SetParent(vxGlobalUnit());
  a.RandomGenerator = std::make_shared<TvxRandomGenerator>(42);
  b.RandomGenerator = std::make_shared<TvxRandomGenerator>(42);
  const std::string first = run(a);
  std::string inThread;
  std::thread([&] {
    TvxScript c;
    c.SetParent(vxGlobalUnit());
    c.RandomGenerator = std::make_shared<TvxRandomGenerator>(42);
    inThread = run(c);
  }).join();
  EXPECT_EQ(run(b), first);
  EXPECT_EQ(inThread, first);
  EXPECT_NE(first.find(','), std::string::npos);
}

}  // namespace
}  // namespace vx
