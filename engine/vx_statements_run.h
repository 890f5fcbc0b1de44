// vx_statements_run: the statements' per-statement checks, inline (internal to
// the statement files).
//
// Every statement passes the line hook and takes a step of the run; with no
// hook and steps left, that is a decrement and two loads, so it is done in
// place and only a poll or a hook leaves the line.
#pragma once

#include "engine/vx_iexpression.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "rtl/vx_runstep.h"

namespace vx {

// a op b on 32-bit Integers (+, - or *); false on an overflow, which is the
// generic path's to raise.
template <TVarOp Op>
[[gnu::always_inline]] inline bool vxIntOp(std::int32_t a, std::int32_t b, std::int32_t& r) {
  if constexpr (Op == TVarOp::Add)
    return !__builtin_add_overflow(a, b, &r);
  else if constexpr (Op == TVarOp::Subtract)
    return !__builtin_sub_overflow(a, b, &r);
  else
    return !__builtin_mul_overflow(a, b, &r);
}

inline void TvxStatement::RunLine() {
  TvxScript* prog = FProgram;
  if (--runstep::Countdown > 0 && prog->FRunLineNone) return;
  RunLineSlow();
}

// Always inlined, so a branch or a body of several statements costs no frame
// beyond the list's own (the run-depth units count the list alone).
template <bool Held>
[[gnu::always_inline]] inline void TvxStatement::RunBody() {
  if (FItems.size() != 1) {
    // An empty branch (an if without else) does what the list would: the
    // recorded position is cleared.
    if (FItems.empty()) {
      if (!FProgram->FErrorPos.empty()) FProgram->FErrorPos.clear();
      return;
    }
    ExecuteList();
    return;
  }
  // ExecuteList for one child; the test of the run flags after the child is
  // the caller's (nothing follows the child in the list).
  if constexpr (Held) {
    RunHeld<false>(static_cast<TvxStatement*>(FItems[0]));
  } else {
    TvxDepthGuard guard(1);
    RunHeld<false>(static_cast<TvxStatement*>(FItems[0]));
  }
}

// ExecuteList in place, under a unit the caller holds. A loop knows the
// script is not terminated (Going): it looked at the run flags itself.
template <bool Going>
[[gnu::always_inline]] inline void TvxStatement::RunHeld(TvxStatement* Only) {
  TvxScript* prog = FProgram;
  if (!prog->FErrorPos.empty()) prog->FErrorPos.clear();
  if constexpr (!Going) {
    if (prog->FTerminated) return;
  }
  if (Only) {
    RunChild(prog, Only);
    return;
  }
  for (TObject* o : FItems) {
    RunChild(prog, static_cast<TvxStatement*>(o));
    if (prog->AnyRunFlag()) return;
  }
}

[[gnu::always_inline]] inline void TvxStatement::RunChild(TvxScript* Prog, TvxStatement* Child) {
  Prog->FLastSourcePos = &Child->FSourcePos;
  try {
    Child->FExec(Child);
  } catch (...) {
    ChildFailed(Prog);
  }
}

inline bool TvxStatement::IsTrue(TvxCustomExpression* Cond) {
  if (TvxExpressionNode* root = Cond->TypedRoot()) {
    TvxNum r;
    if (vxTryNumGuarded(root, Cond->TypedDepth(), r) && r.Type == varBoolean) return r.B;
  }
  return IsTrueGeneric(Cond);
}

inline bool TvxStatement::Terminated() const noexcept { return FProgram->FTerminated; }

inline bool TvxStatement::LoopShouldStop() const noexcept {
  TvxScript* prog = FProgram;
  if (prog->FBreakCalled || prog->FExitCalled) return true;
  prog->FContinueCalled = false;
  return false;
}

inline void TvxStatement::EndLoop() const noexcept { FProgram->FBreakCalled = false; }

inline bool TvxStatement::NextIteration() {
  RunLine();
  return !Terminated();
}

// LoopShouldStop and NextIteration in one: with no run flag set there is
// nothing to stop or clear, and only a line hook or a poll can terminate.
[[gnu::always_inline]] inline bool TvxStatement::LoopGoesOn() {
  TvxScript* prog = FProgram;
  if (prog->AnyRunFlag()) [[unlikely]]
    return !LoopShouldStop() && NextIteration();
  if (--runstep::Countdown > 0 && prog->FRunLineNone) [[likely]]
    return true;
  RunLineSlow();
  return !prog->FTerminated;
}

}  // namespace vx
