// Ending a run from outside: the step and time budgets and the stop request,
// for loops with empty bodies and long library calls alike.
#include <atomic>
#include <chrono>
#include <thread>

#include "script_fixture.h"

using namespace vx;
using vx::testing_support::ScriptFixture;

namespace {

class RunControl : public ScriptFixture {};

}  // namespace

// A budget ends endless loops whose bodies are empty with its error, at the
// loop; a script's try ... except does not catch it.
TEST_F(RunControl, StepLimitEndsEmptyLoops) {
  struct Case {
    const char* loop;
    const char* pos;  // the statement of the main program that was running
  };
  const Case cases[] = {
      {"while True do ;", "4:3"},
      {"repeat until False;", "4:3"},
      {"for i := -2147483647 to 2147483647 do ;", "4:3"},
      {"try while True do ; except ShowMessage('caught') end;", "4:7"},
      // a terminated script runs no further statement, finally parts included
      {"try repeat until False finally ShowMessage('finally') end;", "4:7"},
  };
  for (const Case& c : cases) {
    script.SetStepLimit(100000);
    EXPECT_EQ(Run(std::string("var i: Integer;\nbegin\n  ShowMessage('a');\n  ") + c.loop + "\n  ShowMessage('b')\nend."),
              "a|error: EAbort: Step limit exceeded")
        << c.loop;
    EXPECT_EQ(script.ErrorPos().toUtf8(), c.pos) << c.loop;
  }
  script.SetStepLimit(0);
}

// A step is a statement: a budget of three lets three statements run.
TEST_F(RunControl, StepLimitCountsStatements) {
  const char* src = "begin ShowMessage(1); ShowMessage(2); ShowMessage(3) end.";
  script.SetStepLimit(3);
  EXPECT_EQ(Run(src), "1|2|3");
  script.SetStepLimit(2);
  EXPECT_EQ(Run(src), "1|2|error: EAbort: Step limit exceeded");
  EXPECT_EQ(script.ErrorPos().toUtf8(), "1:39");
  script.SetStepLimit(0);
}

// A sort is stopped inside the library: its comparisons are steps.
TEST_F(RunControl, StepLimitEndsALongSort) {
  script.SetStepLimit(1000000);
  EXPECT_EQ(Run("var sl: TStringList; i: Integer;\n"
                "begin\n"
                "  sl := TStringList.Create;\n"
                "  for i := 1 to 200000 do sl.Add(IntToStr(i * 7919 mod 200003));\n"
                "  ShowMessage(sl.Count);\n"
                "  sl.Sort;\n"
                "  ShowMessage('sorted')\n"
                "end."),
            "200000|error: EAbort: Step limit exceeded");
  EXPECT_EQ(script.ErrorPos().toUtf8(), "6:3");
  script.SetStepLimit(0);
}

// Walking and rebuilding a long list are steps too (one per entry), so a
// statement that calls them cannot hide a long run behind a single step.
TEST_F(RunControl, StepLimitCountsListWalks) {
  const char* walks[] = {"i := sl.IndexOf('absent')", "i := sl.IndexOfName('absent')", "s := sl.Text",
                         "s := sl.CommaText", "sl.Text := s", "sl.CommaText := s"};
  for (const char* walk : walks) {
    script.SetStepLimit(1000000);
    EXPECT_EQ(Run(std::string("var sl: TStringList; i, n: Integer; s: String;\n"
                              "begin\n"
                              "  sl := TStringList.Create;\n"
                              "  for i := 1 to 100000 do sl.Add(IntToStr(i));\n"
                              "  s := sl.Text;\n"
                              "  while True do begin n := n + 1; ") + walk + " end\n"
                  "end."),
              "error: EAbort: Step limit exceeded")
        << walk;
    // 200,000 steps go to filling the list, the rest to at most eight walks.
    const int n = script.GetVariables(u"n").AsInteger();
    EXPECT_GE(n, 1) << walk;
    EXPECT_LE(n, 9) << walk;
  }
  script.SetStepLimit(0);
}

// Building a large text or array is work in proportion to its size (a step
// per 4 KB), so a few statements that build large values cannot keep a long
// run from the budgets; a small value takes no step of its own.
TEST_F(RunControl, StepLimitCountsLargeValues) {
  const char* builds[] = {
      "s := 'x'; for i := 1 to 24 do s := s + s",  // 16M characters: 32 MB
      "SetLength(s, 20000000)",
      "a := VarArrayCreate([0, 2000000], 12)",  // 2M elements: 32 MB
  };
  for (const char* build : builds) {
    script.SetStepLimit(5000);
    EXPECT_EQ(Run(std::string("var s: String; a: Variant; i: Integer;\nbegin\n  ") + build +
                  ";\n  ShowMessage('built')\nend."),
              "error: EAbort: Step limit exceeded")
        << build;
  }
  script.SetStepLimit(5000);
  EXPECT_EQ(Run("var s: String; a: Variant; i: Integer;\nbegin\n  s := 'x'; for i := 1 to 12 do s := s + s;\n"
                "  a := VarArrayCreate([0, 1000], 12);\n  ShowMessage(Length(s))\nend."),
            "4096");
  script.SetStepLimit(0);
}

// The budgets are looked at before a large buffer is filled; the statement
// after it looks again, so the time the fill took counts at once (a fill of
// 80 MB takes milliseconds, and the next statement would otherwise run).
TEST_F(RunControl, TimeLimitSeesTheTimeALargeFillTook) {
  script.SetTimeLimit(0.001);
  EXPECT_EQ(Run("var s: String;\nbegin\n  SetLength(s, 40000000);\n  ShowMessage('after')\nend."),
            "error: EAbort: Time limit exceeded");
  script.SetTimeLimit(0);
}

TEST_F(RunControl, TimeLimitEndsAnEndlessLoop) {
  script.SetTimeLimit(0.05);
  EXPECT_EQ(Run("begin\n  ShowMessage('a');\n  while True do ;\nend."), "a|error: EAbort: Time limit exceeded");
  EXPECT_EQ(script.ErrorPos().toUtf8(), "3:3");
  script.SetTimeLimit(0);
}

// Another thread asks a running script to stop, in a loop and inside a sort:
// the run ends quietly, as Terminate ends it. The next run is not stopped.
TEST_F(RunControl, StopRequestFromAnotherThread) {
  const char* sources[] = {
      "begin ShowMessage('a'); while True do ; ShowMessage('b') end.",
      "var sl: TStringList; i: Integer; begin ShowMessage('a'); sl := TStringList.Create;"
      " for i := 1 to 300000 do sl.Add(IntToStr((i mod 65536) * 7919 mod 300007));"
      " while True do sl.Sort; ShowMessage('b') end.",
  };
  std::atomic<bool> started{false};
  vxSetShowMessageHandler([&](const String& m) {
    shown.push_back(m.toUtf8());
    started = true;
  });
  for (const char* src : sources) {
    started = false;
    std::thread stopper([&] {
      while (!started) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      script.RequestStop();
    });
    EXPECT_EQ(Run(src), "a") << src;
    stopper.join();
    EXPECT_FALSE(script.IsRunning());
  }
  EXPECT_EQ(Run("begin ShowMessage('again') end."), "again");
}
