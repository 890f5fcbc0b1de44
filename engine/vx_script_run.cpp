// Running a script object: Execute, Terminate and the host's calls of script
// procedures (CallFunction, CallFunction1, CallFunction2).
#include <algorithm>

#include "engine/vx_procs.h"
#include "engine/vx_runscope.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"

namespace vx {

void TvxScript::Execute() {
  TvxActiveScript active(this);
  // Flags and the resolved hook are reset on every way out; the hook is
  // looked up again by the next run, so a handler set meanwhile is seen.
  struct Reset {
    TvxScript* s;
    ~Reset() {
      s->FExitCalled = false;
      s->FTerminated = false;
      s->FIsRunning = false;
      s->ForgetRunLine();
    }
  } reset{this};
  FExitCalled = false;
  FTerminated = false;
  // A break or continue left over from a stray statement of an earlier run
  // must not stop this one.
  FBreakCalled = false;
  FContinueCalled = false;
  FIsRunning = true;
  FMainProg = true;
  ResolveRunLine();
  vxRunScoped(this, [this] { FStatement->Execute(); });
}

// Procedures' local scopes are reached through the registry, nested
// procedures through their enclosing procedure's scope.
void TvxScript::Terminate() {
  FExitCalled = true;
  FTerminated = true;
  // A pending entry is a library method, never a procedure: it stays pending.
  for (const Entry& e : FItems)
    if (auto* proc = vxAs<TvxProcVariable>(e.Obj)) proc->Prog()->Terminate();
}

std::vector<TvxCallStackEntry> TvxScript::CallStack() const {
  std::vector<TvxCallStackEntry> stack;
  const TvxSourcePos* pos = FProgRunning ? FProgRunning->FLastSourcePos : FLastSourcePos;
  for (const TvxCallFrame* f = FCallTop; f; f = f->Caller) {
    stack.push_back({f->Proc->Name(), pos ? pos->Text() : String()});
    pos = f->CallerPos;
  }
  stack.push_back({String(), pos ? pos->Text() : String()});
  return stack;
}

namespace {

// Writes the elements of Params, first to first, into Func's parameters; more
// elements than parameters are left out.
void PassArguments(TvxProcVariable* Func, const Variant& Params) {
  if (!Params.IsArray()) return;
  const std::int32_t low = Params.LowBound(1), high = Params.HighBound(1);
  for (std::int32_t i = low; i <= high && i - low < Func->Count(); ++i)
    Func->Params(i - low)->SetValue(Params.GetElement(&i, 1));
}

// Runs Func with the arguments in Params; CopyBack (when given) receives every
// parameter's value after a successful run. A call made while Func is running
// already saves its locals and restores them afterwards (by-reference
// parameters excepted), also when the call fails.
Variant CallNow(TvxProcVariable* Func, const Variant& Params, Variant* CopyBack) {
  TvxActiveScript active(Func->Prog());
  const int index = Func->Executing() ? Func->SaveLocalVariables() : -1;
  struct Restore {
    TvxProcVariable* f;
    int index;
    ~Restore() {
      try {
        f->RestoreLocalVariables(index, true, nullptr);
      } catch (...) {
        // A local whose write fails keeps the value the call left.
      }
    }
  } restore{Func, index};
  PassArguments(Func, Params);
  Variant result = Func->GetValue();
  if (CopyBack && CopyBack->IsArray()) {
    const std::int32_t low = CopyBack->LowBound(1), high = CopyBack->HighBound(1);
    for (std::int32_t i = low; i <= high && i - low < Func->Count(); ++i)
      CopyBack->SetElement(&i, 1, Func->Params(i - low)->GetValue());
  }
  return result;
}

// A call is a run of the object the host called it on.
Variant Call(TvxScript* Root, TvxProcVariable* Func, const Variant& Params, Variant* CopyBack) {
  return vxRunScoped(Root, [&] { return CallNow(Func, Params, CopyBack); });
}

}  // namespace

Variant TvxScript::CallFunction(const String& Name, const Variant& Params, bool sGlobal) {
  auto* func = vxAs<TvxProcVariable>(sGlobal ? Find(Name) : FindLocal(Name));
  return func ? Call(this, func, Params, nullptr) : Variant::Null();
}

Variant TvxScript::CallFunction1(const String& Name, Variant& Params, bool sGlobal) {
  auto* func = vxAs<TvxProcVariable>(sGlobal ? Find(Name) : FindLocal(Name));
  if (!func) return Variant::Null();
  Variant args = Params;  // the arguments as they came, while Params receives the results
  return Call(this, func, args, &Params);
}

Variant TvxScript::CallFunction2(TvxProcVariable* Func, const Variant& Params) {
  return Func ? Call(this, Func, Params, nullptr) : Variant::Null();
}

}  // namespace vx
