// A sandbox: step and time budgets, Terminate, recursion limits, and a script
// object that sees only what the host gives it.
//
// - The per-line hook (OnRunLine) is called before every statement a script
//   runs, with the unit and the position. A host counts steps or watches the
//   clock there and calls Terminate when the budget is spent: the script stops
//   before its next statement, and Execute returns normally, so the host
//   remembers why it stopped.
// - Recursion is bounded by a depth budget derived from the running thread's
//   stack size; passing it raises "Stack overflow", an ordinary error. To allow
//   deep recursion, run scripts on a thread with a large stack.
// - A script object whose parent is not the global unit sees neither the system
//   library nor the classes library (no files, no streams, no automation
//   objects): only what the host registers into it.
#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <vexlang/vexlang.h>

using namespace vx;

static void Print(const std::string& s) { std::printf("%s\n", s.c_str()); }

// Compiles Source into Script and runs it; says how it ended.
static void Run(TvxScript& Script, const char16_t* Source, const bool* Stopped = nullptr) {
  Script.Lines()->SetText(Source);
  if (!Script.Compile()) {
    Print("  compile error " + Script.ErrorPos().toUtf8() + ": " + Script.ErrorMsg().toUtf8());
    return;
  }
  try {
    Script.Execute();
    Print(Stopped && *Stopped ? "  stopped by the host" : "  finished");
  } catch (const Exception& e) {
    Print("  runtime error " + Script.ErrorPos().toUtf8() + ": " + e.Message().toUtf8());
  }
}

static const char16_t* kEndless = u"var i: Integer;\nbegin\n  i := 0;\n  while True do\n    i := i + 1;\nend.";

static void StepBudget() {
  Print("step budget:");
  TvxScript script;
  script.SetParent(vxGlobalUnit());
  long steps = 0;
  bool stopped = false;
  script.OnRunLine = [&](TvxScript*, const String&, const String&) {
    if (++steps == 10000) {
      stopped = true;
      script.Terminate();
    }
  };
  Run(script, kEndless, &stopped);
  // Each iteration runs the assignment (and, depending on the loop, its test)
  // through the hook, so i ends somewhat below the step count.
  const int i = script.GetVariables(u"i").AsInteger();
  Print(std::string("  i stopped between 1 and 10000: ") + (i > 0 && i < 10000 ? "yes" : "no"));
}

static void TimeBudget() {
  Print("time budget:");
  TvxScript script;
  script.SetParent(vxGlobalUnit());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  bool stopped = false;
  script.OnRunLine = [&](TvxScript*, const String&, const String&) {
    if (std::chrono::steady_clock::now() >= deadline) {
      stopped = true;
      script.Terminate();
    }
  };
  Run(script, kEndless, &stopped);
}

static const char16_t* kDeep =
    u"function Depth(n: Integer): Integer;\n"
    u"begin\n"
    u"  if n = 0 then Result := 0 else Result := Depth(n - 1) + 1;\n"
    u"end;\n"
    u"begin\n"
    u"  ShowMessage('depth ' + IntToStr(Depth(20000)));\n"
    u"end.";

static void Recursion() {
  Print("recursion under a small depth budget:");
  // The budget is set by hand here (in depth units, each standing for a slice
  // of C++ stack), so the outcome does not depend on this thread's stack size,
  // from which the engine derives it otherwise.
  vxSetRunDepthLimit(5000);
  {
    TvxScript script;
    script.SetParent(vxGlobalUnit());
    Run(script, kDeep);
  }
  vxSetRunDepthLimit(0);

  Print("recursion on a thread with a 1 GB stack:");
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::size_t{1} << 30);  // address space; only what is used is touched
  pthread_t thread;
  pthread_create(
      &thread, &attr,
      [](void*) -> void* {
        TvxScript script;  // made, compiled and run on the thread with the large stack
        script.SetParent(vxGlobalUnit());
        Run(script, kDeep);
        return nullptr;
      },
      nullptr);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

static void WithoutLibraries() {
  Print("a script object without the libraries:");
  TvxScript script;  // no parent: only what the host registers
  script.AddType(u"Integer", fvtInt);
  script.AddType(u"String", fvtString);
  script.AddMethod(u"procedure Say(Value: Integer)", [](TObject*, const TClass*, const String&, Variant& Params) {
    Print("  says: " + Params.GetElement({0}).AsString().toUtf8());
    return Variant::Null();
  });
  Run(script, u"var n: Integer;\nbegin\n  n := 6 * 7;\n  Say(n);\nend.");
  // Library names are unknown to it: a file cannot even be named.
  Run(script, u"var s: TStringList;\nbegin\n  s := TStringList.Create;\nend.");
  Run(script, u"begin\n  ShowMessage('hello');\nend.");
}

int main() {
  vxSetShowMessageHandler([](const String& Text) { Print("  " + Text.toUtf8()); });
  StepBudget();
  TimeBudget();
  Recursion();
  WithoutLibraries();
  return 0;
}
