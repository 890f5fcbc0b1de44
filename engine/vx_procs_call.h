// vx_procs_call: the call of a script procedure from a designator step, inline
// (internal to the engine: the procedure file and the designator, whose read
// of a lone call makes the call in its own frame).
//
// A nested call is one C++ frame with the designator's read: the activation,
// the call's own steps around the body, and the body's list.
#pragma once

#include "engine/vx_callargs.h"
#include "engine/vx_designator.h"
#include "engine/vx_procs.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "engine/vx_statements_run.h"

namespace vx {

// The main program is found once per parent scope; a scope becomes the main
// program when it first runs, so a miss is not remembered.
[[gnu::always_inline]] inline TvxScript* TvxProcVariable::MainProgram() {
  if (FMain && FMainOf == FProgram->Parent()) [[likely]]
    return FMain;
  return FindMainProgram();
}

// Result starts as the zero of its kind, as the typed write of Empty makes it;
// an Integer or Double Result without a write hook that holds its kind
// already is zeroed in place. Plain: the activation just made has found
// RefItem to be the Result, without hooks and writable.
template <bool Plain>
[[gnu::always_inline]] inline void TvxProcVariable::ResetResult() {
  TvxVariable* r = FResult;
  if (Plain || (FRefItem == r && !r->OnSetVarValue && !r->FIsReadOnly)) [[likely]] {
    Variant& v = r->PValue();
    const TVarType vt = v.VarType();
    if (r->FTyp == fvtInt && vt == varInteger) [[likely]] {
      v.SetRawInteger(0);
      return;
    }
    if (r->FTyp == fvtFloat && vt == varDouble) {
      v.SetRawDouble(0.0);
      return;
    }
  }
  ResetResultSlow();
}

// The call's work around the body. The call joins the main program's call
// chain; the statement that makes it is the one its caller's scope is
// executing. A call made while the procedure runs already keeps the line hook
// the outer call found: a handler switched off meanwhile (an Evaluate from a
// debugger's pause) is tested where the statements call it, so the nested
// call does not call it either. The scope's flags and name, the main
// program's running scope and chain, and the reset of locals are seen to on
// every way out.
template <bool Nested>
[[gnu::always_inline]] inline Variant TvxProcVariable::Invoke() {
  TvxScript* const main = MainProgram();
  if (!main) [[unlikely]]
    return InvokeAlone<Nested>();
  return InvokeUnder<Nested>(main);
}

// A procedure called with no main program found (before any run): the same
// steps without the main program's, out of line.
template <bool Nested>
[[gnu::noinline]] Variant TvxProcVariable::InvokeAlone() {
  return InvokeUnder<Nested>(nullptr);
}

template <bool Nested>
[[gnu::always_inline]] inline Variant TvxProcVariable::InvokeUnder(TvxScript* const main) {
  // The units cover the body's list too, which runs held.
  TvxFixedDepthGuard<vxCallDepthUnits + 1> guard;
  TvxScript* const local = FProgram.get();
  const bool wasExecuting = Nested || FExecuting;
  // A nested call is made only while the procedure runs.
  if (!Nested) FExecuting = true;

  TvxScript* const wasRunning = main ? main->FProgRunning : nullptr;
  TvxCallFrame frame{this, nullptr, nullptr};
  if (main) [[likely]] {
    frame.CallerPos = (wasRunning ? wasRunning : main)->FLastSourcePos;
    frame.Caller = main->FCallTop;
    main->FCallTop = &frame;
    ++main->FCallDepth;
  }

  struct CleanUp {
    TvxProcVariable* self;
    TvxScript* local;
    TvxScript* main;
    TvxScript* wasRunning;
    TvxCallFrame* frame;
    bool wasExecuting;
    [[gnu::always_inline]] ~CleanUp() {
      local->FExitCalled = false;
      local->FTerminated = false;
      local->FIsRunning = false;
      // The name stays while an outer call of the procedure still runs.
      if (!Nested && !wasExecuting) {
        // Moved out, and released with the name it took.
        const String gone(std::move(local->FProgName));
      }
      if (main) [[likely]] {
        main->FProgRunning = wasRunning;
        main->FCallTop = frame->Caller;
        --main->FCallDepth;
      }
      if (!Nested) self->FExecuting = wasExecuting;
      if (main && main->ClearLocalVars()) [[unlikely]] {
        try {
          self->ResetLocals();
        } catch (...) {
          // A reset that cannot convert leaves the local as it is.
        }
      }
    }
  } cleanUp{this, local, main, wasRunning, &frame, wasExecuting};

  if (FIsFunc) ResetResult<Nested>();
  if (main) [[likely]]
    main->FProgRunning = local;
  local->ClearRunFlags();
  local->FIsRunning = true;
  if (!wasExecuting || !local->FProgName.sharesWith(Name())) [[unlikely]]
    local->FProgName = Name();
  if (!wasExecuting) local->ResolveRunLine();
  // The body is the scope's root list (a plain list): one statement runs in place.
  local->Statement()->RunCallBody(local);
  local->FExitCalled = false;
  if (!FIsFunc) return Variant::Null();
  if (FRefItem == FResult && !FResult->OnGetVarValue) [[likely]] {
    // An Integer Result is rebuilt from its number (no call of the copy).
    const Variant& r = FResult->PValue();
    if (r.VarType() == varInteger) return Variant(r.RawInteger());
    return r;
  }
  return FRefItem->GetValue();
}

// The nested call's texts and arrays are released; its plain numbers stay in
// the slots for the next nested call to overwrite. The outer call's values
// never moved.
[[gnu::always_inline]] inline void TvxProcVariable::PopActivation(TvxActivationSlot* Slots) noexcept {
  --FActivationTop;
  TvxActivationSlot* slot = Slots;
  for (TvxActivationSlot* end = slot + FActivationSize; slot != end; ++slot) {
    slot->FItem->FStore = slot->FPrev;
    if (slot->FValue.VarType() >= varOleStr) [[unlikely]]
      slot->FValue = Variant();
  }
}

// The arguments as the plan computes them, in order, each into its slot;
// false when one is no plain number (the slots written stay above the top).
[[gnu::always_inline]] inline bool TvxProcVariable::PlannedArguments(const TvxArgPlan* Plan,
                                                                   TvxActivationSlot* Slots) {
  const TvxArgPlan::Arg* arg = Plan->Args.get();
  for (const TvxArgPlan::Arg* end = arg + Plan->Count; arg != end; ++arg) {
    Variant& dst = Slots[arg->Slot].FValue;
    if (arg->K != TvxArgPlan::Kind::Typed) [[likely]] {
      // As the typed function of «v - c» or «v + c» computes it, giving up
      // where it does (a read hook, another kind of value, an overflow).
      auto* v = static_cast<TvxCustomVariable*>(arg->Source);
      if (v->OnGetVarValue) return false;
      const Variant& x = v->PValue();
      const Variant& c = *arg->Const;
      if (x.VarType() != varInteger || c.VarType() != varInteger) return false;
      // Computed wide, without a branch on the kind: out of the Integer
      // range is where the 32-bit operation overflows.
      const std::int64_t k = c.RawInteger();
      const std::int64_t wide = std::int64_t{x.RawInteger()} + (arg->K == TvxArgPlan::Kind::IntMinus ? -k : k);
      const auto out = static_cast<std::int32_t>(wide);
      if (out != wide) return false;
      if (dst.VarType() == varInteger) [[likely]]
        dst.SetRawInteger(out);
      else
        vxReplaceWithNum(dst, TvxNum{varInteger, {out}});
      continue;
    }
    if (!TypedArgument(static_cast<TvxCustomExpression*>(arg->Source), dst)) return false;
  }
  return true;
}

// The save and restore would read and write every local plainly and give the
// nested call the outer call's values with the arguments in the parameters.
// An activation gives the same: the arguments are computed first, while the
// locals still are the outer call's (a plain number's computation runs no
// script code, so nothing else can change a local meanwhile); then every local
// that is neither a parameter nor the Result the call resets gets a copy of
// its value, and the items are pointed at the new slots.
[[gnu::always_inline]] inline bool TvxProcVariable::PushActivation(TvxDesignatorItem* Step,
                                                                   std::unique_ptr<TvxArgPlan>* Plan,
                                                                   TvxActivationSlot*& Slots) {
  if (!Step->FValueArgs || FRefItem != FResult) return false;
  if (FActivationsOf != FProgram->RegistryChanges() || FActivationTop == FActivationBlocks) [[unlikely]] {
    if (!PrepareActivations()) return false;
  }
  TvxActivationSlot* const slots = FActivations[FActivationTop].get();

  // A slot above the top holds Empty or a plain number left by an earlier
  // call, which the argument overwrites in place. A call without a plan
  // computes each argument on its typed path.
  if (!Plan) {
    if (!TypedArguments(Step, slots)) return false;
  } else {
    const TvxArgPlan* plan = Plan->get();
    if (!plan || plan->For != this || plan->Of != FActivationsOf) [[unlikely]]
      plan = PlanArguments(Step, *Plan);
    if (!PlannedArguments(plan, slots)) return false;
  }

  // A local with a hook is saved and restored through it, so the call saves
  // and restores; the items are looked at again only once a hook was set or
  // an item made read-only anywhere since they were last found plain.
  const std::uint64_t hooks = vxHookChanges.load(std::memory_order_relaxed);
  if (FSlotsPlainAt != hooks) [[unlikely]] {
    if (!SlotsPlain(slots)) return false;
    FSlotsPlainAt = hooks;
  }
  for (TvxActivationSlot *slot = slots, *end = slots + FActivationSize; slot != end; ++slot) {
    TvxCustomVariable* item = slot->FItem;
    Variant* outer = item->FStore;
    if (slot->FCopy) slot->FValue = *outer;
    slot->FPrev = outer;
    item->FStore = &slot->FValue;
  }
  ++FActivationTop;
  Slots = slots;
  return true;
}

// The value is built where the caller receives it. A call of a procedure
// that is not running copies no locals; a nested call takes an activation of
// its own when it can, else saves and restores the locals. The nested call
// is one C++ frame: the activation, the call's steps and the body's list.
[[gnu::always_inline]] inline Variant TvxProcVariable::Call(TvxDesignatorItem* Step, bool NeedResult,
                                                            std::unique_ptr<TvxArgPlan>* Plan) {
  if (!FExecuting) {
    const std::size_t argCount = Step->PassArguments();
    SetNeedResult(NeedResult);
    Variant v = Invoke<false>();
    Step->ReturnVarArguments(argCount);
    return v;
  }
  TvxActivationSlot* slots;
  if (!PushActivation(Step, Plan, slots)) [[unlikely]]
    return CallSaving(Step, NeedResult);
  struct Pop {
    TvxProcVariable* self;
    TvxActivationSlot* slots;
    [[gnu::always_inline]] ~Pop() { self->PopActivation(slots); }
  } pop{this, slots};
  SetNeedResult(NeedResult);
  return Invoke<true>();
}

}  // namespace vx
