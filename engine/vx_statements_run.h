// vx_statements_run: the statements' per-statement checks, inline (internal to
// the statement files).
//
// Every statement passes the line hook and takes a step of the run; with no
// hook and steps left, that is a decrement and two loads, so it is done in
// place and only a poll or a hook leaves the line.
#pragma once

#include "engine/vx_designator_elem.h"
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
// beyond the list's own (the run-depth units count the list alone). A list
// of one assignment or call takes no unit: nothing recurses between it and
// the units its statement reserves itself.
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
  auto* only = static_cast<TvxStatement*>(FItems[0]);
  if constexpr (Held) {
    RunHeld<false>(only);
  } else {
    if (only->FUnitFree) {
      RunHeld<false>(only);
      return;
    }
    TvxDepthGuard guard(1);
    RunHeld<false>(only);
  }
}

[[gnu::always_inline]] inline void TvxStatement::RunCallBody(TvxScript* Prog) {
  if (FItems.size() != 1) [[unlikely]] {
    RunBody<true>();
    return;
  }
  if (!Prog->FErrorPos.empty()) Prog->FErrorPos.clear();
  RunChild(Prog, static_cast<TvxStatement*>(FItems[0]));
}

// RunHeld for a loop's body: an empty one (Fixed -1) only clears the
// recorded position, as the list would.
template <bool Going, int Fixed>
[[gnu::always_inline]] inline void TvxStatement::RunLoopBody(TvxStatement* Only) {
  if constexpr (Fixed < 0) {
    TvxScript* prog = FProgram;
    if (!prog->FErrorPos.empty()) prog->FErrorPos.clear();
  } else {
    RunHeld<Going>(Only);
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

[[gnu::always_inline]] inline void TvxStatement::RunForList(TvxScript* Prog, TvxStatement* Child) {
  Prog->FLastSourcePos = &Child->FSourcePos;
  Child->FExec(Child);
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
  if (FProgram->AnyRunFlag()) [[unlikely]]
    return !LoopShouldStop() && NextIteration();
  return LoopStepsOn();
}

// NextIteration when the caller saw no run flag set.
[[gnu::always_inline]] inline bool TvxStatement::LoopStepsOn() {
  TvxScript* prog = FProgram;
  if (--runstep::Countdown > 0 && prog->FRunLineNone) [[likely]]
    return true;
  RunLineSlow();
  return !prog->FTerminated;
}


// --- The assignments' fast ways ----------------------------------------------------------
//
// Inline here so that a loop's body runs them in place (RunFastBody); each
// gives up (false, nothing changed) whenever the generic path could do
// anything else.

namespace stmt_detail {
[[gnu::noinline]] inline void ReplaceValue(Variant& Target, const Variant& Value) { Target = Value; }
}  // namespace stmt_detail

// The typed path of an assignment to a plain variable: the value computed on
// raw numbers and stored when the typed write would store it as it is.
template <bool Deep>
[[gnu::always_inline]] inline bool TvxAssignmentStmt::StoreTyped() {
  TvxCustomVariable* v = FVar;
  if (v->OnSetVarValue || v->IsReadOnly()) return false;
  TvxNum r;
  if constexpr (Deep) {
    if (!vxTryNumTree(FExprNum, FExprDepth, r)) return false;
  } else {
    r = FExprNum->NumFunc()(FExprNum);
  }
  if (!(FStoreAsIs >> r.Type & 1) || r.Type == varEmpty) return false;
  vxStoreNum(v->PValue(), r);
  return true;
}

// A typed leaf's value where it is stored: its constant, or its variable's
// storage when no read hook is in the way (else nullptr).
[[gnu::always_inline]] inline const Variant* TvxAssignmentStmt::LeafValue() const {
  if (FLeafConst) return FLeafConst;
  return FLeafVar->OnGetVarValue ? nullptr : &FLeafVar->PValue();
}

// The same as a test: false when a read hook is in the way (Value unset).
[[gnu::always_inline]] inline bool TvxAssignmentStmt::LeafStored(const Variant*& Value) const {
  if (FLeafConst) {
    Value = FLeafConst;
    return true;
  }
  if (FLeafVar->OnGetVarValue) return false;
  Value = &FLeafVar->PValue();
  return true;
}

// A plain variable into a plain variable, neither with a hook: a value of a
// kind the target stores as it is is copied bit for bit.
[[gnu::always_inline]] inline bool TvxAssignmentStmt::CopyPlain() {
  TvxCustomVariable* v = FVar;
  TvxCustomVariable* e = FExpr;
  if ((FFast == TFast::CopyVar && e->OnGetVarValue) || v->OnSetVarValue || v->IsReadOnly()) return false;
  const Variant& src = e->PValue();
  const TVarType t = src.VarType();
  if (t >= 32 || !(FStoreAsIs >> t & 1)) return false;
  // The value has no counted payload; one the target holds is released out
  // of line.
  Variant& dst = v->PValue();
  if (Variant::IsPlainSmallKind(dst.VarType())) [[likely]]
    dst.AssignPlain(src);
  else
    stmt_detail::ReplaceValue(dst, src);
  return true;
}

// A typed value into an element of a declared array (the element path says
// when it cannot take it as the generic write would).
[[gnu::always_inline]] inline bool TvxAssignmentStmt::StoreElement() {
  TvxNum r;
  if (!vxTryNumGuarded(FExprNum, FExprDepth, r)) return false;
  return static_cast<TvxArrayDesignator*>(FVar)->StoreNum(r);
}

// A constant or a plain variable into an element: a value of a kind without
// a counted payload goes in as it is, as the generic element write stores it
// (over an element of such a kind bit for bit, over any other out of line).
[[gnu::always_inline]] inline bool TvxAssignmentStmt::StoreElemLeafFast() {
  const Variant* e;
  if (!LeafStored(e) || !Variant::IsPlainSmallKind(e->VarType())) return false;
  Variant* slot = static_cast<TvxArrayDesignator*>(FVar)->TypedSlot<true>();
  if (!slot) return false;
  if (Variant::IsPlainSmallKind(slot->VarType())) [[likely]]
    slot->AssignPlain(*e);
  else
    stmt_detail::ReplaceValue(*slot, *e);
  return true;
}

// x := x op c or x := x op y, Integers in place (anything else is
// CompoundLeafSlow's).
template <TVarOp Op>
[[gnu::always_inline]] inline bool TvxAssignmentStmt::CompoundLeafFast() {
  if constexpr (Op == TVarOp::Divide) {
    return false;
  } else {
    TvxCustomVariable* v = FVar;
    const Variant* e;
    if (!LeafStored(e) || v->OnGetVarValue || v->OnSetVarValue || v->IsReadOnly() || !(FStoreAsIs >> varInteger & 1))
      return false;
    Variant& target = v->PValue();
    std::int32_t i;
    if (target.VarType() != varInteger || e->VarType() != varInteger ||
        !vxIntOp<Op>(target.RawInteger(), e->RawInteger(), i))
      return false;
    target.SetRawInteger(i);
    return true;
  }
}

// The commonest fast ways in place (false: nothing done, for every other way
// too). Tested one after the other, the commonest in loops first: cheaper
// than a jump through a table.
[[gnu::always_inline]] inline bool TvxAssignmentStmt::RunFastInline() {
  const TInline k = FInline;
  if (k == TInline::ElemLeaf) [[likely]]
    return StoreElemLeafFast();
  if (k == TInline::LeafAdd) [[likely]]
    return CompoundLeafFast<TVarOp::Add>();
  if (k == TInline::Num) return StoreTyped<false>();
  if (k == TInline::Copy) return CopyPlain();
  if (k == TInline::Elem) return StoreElement();
  if (k == TInline::LeafSub) return CompoundLeafFast<TVarOp::Subtract>();
  return false;
}

// An if's typed condition, in a loop's fast body: 1 true, 0 false, -1 when
// the typed path gives up (nothing done; the condition has no side effect,
// so the statement may then run as the list runs it and compute it again).
[[gnu::always_inline]] inline int TvxIfStmt::TestFast() {
  TvxCustomExpression* cond = FCondition.get();
  TvxExpressionNode* root = cond ? cond->TypedRoot() : nullptr;
  if (!root) return -1;
  TvxNum r;
  if (root->Num() == TvxExpressionNode::NumKind::Elem) {
    // An element read as its typed function reads it, without the call.
    const Variant* slot =
        static_cast<TvxArrayDesignator*>(static_cast<TvxDesignatorNode*>(root)->OwnPath())->TypedSlot<false>();
    if (!slot || !vxNumOfValue(*slot, r)) return -1;
  } else if (!vxTryNumGuarded(root, cond->TypedDepth(), r)) {
    return -1;
  }
  if (r.Type != varBoolean) return -1;
  return r.B ? 1 : 0;
}

inline void TvxStatement::RunRest(TvxScript* Prog, TObject* const* Items, std::size_t K, std::size_t N) {
  for (; K < N; ++K) {
    RunChild(Prog, static_cast<TvxStatement*>(Items[K]));
    if (Prog->AnyRunFlag()) return;
  }
}

[[gnu::always_inline]] inline void TvxStatement::LeaveFast(TvxScript* Prog, TObject* const* Items, std::size_t K,
                                                           std::size_t N, int Steps) {
  runstep::Countdown += Steps - static_cast<int>(K);
  RunRest(Prog, Items, K, N);
}

[[gnu::always_inline]] inline void TvxStatement::LeaveAtBranch(TvxScript* Prog, TObject* const* Items, std::size_t K,
                                                               std::size_t N, int Steps, TvxStatement* Part) {
  runstep::Countdown += Steps - static_cast<int>(K) - 1;
  Prog->FLastSourcePos = &static_cast<TvxStatement*>(Items[K])->FSourcePos;
  try {
    Part->RunBody();
  } catch (...) {
    ChildFailed(Prog);
  }
  if (K + 1 < N && !Prog->AnyRunFlag()) RunRest(Prog, Items, K + 1, N);
}

// One run of a FastBody list (its N statements Items) as RunHeld runs it,
// and then, when Test is 1, the step the loop takes before its next test
// (LoopGoesOn). While no run flag is set, no hook is to be called and the
// countdown has the steps, the steps of the whole body are taken at once and
// each statement goes its fast way in place; a fast way raises nothing, sets
// no flag and calls nothing, so nothing else can tell. True then: the caller
// goes on to its next test without a step of its own. At the first statement
// whose fast way gives up, the steps of it and of those after it are given
// back and they run as the list runs them; false then (and whenever the list
// ran as RunHeld): the caller goes on with LoopGoesOn.
template <bool Going, bool Ifs, int Fixed>
[[gnu::always_inline]] inline bool TvxStatement::RunFastBody(TObject* const* Items, std::size_t Count, int Test,
                                                             const TvxSourcePos* LastPos) {
  const std::size_t n = Fixed ? static_cast<std::size_t>(Fixed) : Count;
  TvxScript* prog = FProgram;
  if (!prog->AnyRunFlag()) [[likely]] {
    const int steps = static_cast<int>(n) + Test;
    if ((runstep::Countdown -= steps) > 0 && prog->FRunLineNone) [[likely]] {
      if (!prog->FErrorPos.empty()) prog->FErrorPos.clear();
      std::size_t k = 0;
      for (; k < n; ++k) {
        auto* child = static_cast<TvxStatement*>(Items[k]);
        if (!Ifs || child->FExec != &TvxIfStmt::ExecIf) {
          if (!static_cast<TvxAssignmentStmt*>(child)->RunFastInline()) break;
          continue;
        }
        auto* branch = static_cast<TvxIfStmt*>(child);
        const int t = branch->TestFast();
        if (t < 0) break;
        TvxStatement* part = t ? branch : branch->FElseStmt.get();
        // A false condition without an else part is the whole if.
        if (!t && part->FItems.empty()) continue;
        LeaveAtBranch(prog, Items, k, n, steps, part);
        return false;
      }
      if (k == n) [[likely]] {
        // Where the list would have left it.
        prog->FLastSourcePos = LastPos;
        return true;
      }
      LeaveFast(prog, Items, k, n, steps);
      return false;
    }
    runstep::Countdown += steps;
  }
  RunHeld<Going>(OnlyChild());
  return false;
}

// Every statement an assignment with a fast way the body runs in place, or
// an if with a typed condition: the shape the loops are made for
// (tvxBodyIfs when an if is among them, and the number of statements up to
// three), tvxBodyEmpty for an empty body, else -1.
inline int TvxStatement::FastBody() const noexcept {
  if (FItems.empty()) return tvxBodyEmpty;
  int ifs = 0;
  for (TObject* o : FItems) {
    auto* s = static_cast<const TvxStatement*>(o);
    if (s->FExec == &TvxIfStmt::ExecIf) {
      auto* i = static_cast<const TvxIfStmt*>(s);
      if (!i->Condition() || !i->Condition()->TypedRoot()) return -1;
      ifs = tvxBodyIfs;
      continue;
    }
    // An assignment whose fast way the body runs in place.
    const TvxAssignmentStmt* a = s->FExec == &ExecVirtual ? nullptr : vxAs<TvxAssignmentStmt>(s);
    if (!a || a->FInline == TvxAssignmentStmt::TInline::None) return -1;
  }
  return ifs | (FItems.size() <= 3 ? static_cast<int>(FItems.size()) : 0);
}

inline int TvxStatement::BodyShape(TvxBodyShape& Cache) const noexcept {
  const std::uint64_t removals = vxItemListRemovals.load(std::memory_order_relaxed);
  if (Cache.Count != FItems.size() || Cache.Removals != removals) [[unlikely]] {
    Cache.Shape = FastBody();
    Cache.Count = FItems.size();
    Cache.Removals = removals;
  }
  return Cache.Shape;
}

// --- Planned bodies -------------------------------------------------------------------
//
// A planned step stores only values without a counted payload, over values
// without one (on any other it gives up, and the statement runs as the list
// runs it), so that no value is freed and no destructor runs while a plan is
// in use.

inline bool TvxAssignmentStmt::PlanStep(TvxPlanStep& Step) {
  using K = TvxPlanStep::TKind;
  Step.Stmt = this;
  TvxCustomVariable* v = FVar;
  switch (FInline) {
    case TInline::ElemLeaf: {
      // The leaf keeps a kind without a counted payload: only fast ways
      // store into it meanwhile.
      const Variant* e;
      if (!LeafStored(e) || !Variant::IsPlainSmallKind(e->VarType())) return false;
      Step.Kind = K::ElemLeaf;
      Step.Source = e;
      return static_cast<TvxArrayDesignator*>(v)->PlanSlot<true>(Step.Slot);
    }
    case TInline::Elem:
      Step.Kind = K::Elem;
      return static_cast<TvxArrayDesignator*>(v)->PlanSlot<true>(Step.Slot);
    case TInline::LeafAdd:
    case TInline::LeafSub: {
      const Variant* e;
      if (!LeafStored(e) || v->OnGetVarValue || v->OnSetVarValue || v->IsReadOnly() ||
          !(FStoreAsIs >> varInteger & 1))
        return false;
      Step.Kind = FInline == TInline::LeafAdd ? K::LeafAdd : K::LeafSub;
      Step.Target = &v->PValue();
      Step.Source = e;
      return true;
    }
    case TInline::Num:
      if (v->OnSetVarValue || v->IsReadOnly() || !Variant::IsPlainSmallKind(v->PValue().VarType())) return false;
      Step.Kind = K::Num;
      Step.Target = &v->PValue();
      return true;
    case TInline::Copy:
      // CopyPlain replaces a value with a counted payload out of line.
      Step.Kind = K::Fast;
      return Variant::IsPlainSmallKind(v->PValue().VarType());
    default: return false;
  }
}

// The element's slot, over a value without a counted payload (else nullptr).
[[gnu::always_inline]] inline Variant* vxPlannedPlainSlot(const TvxSlotPlan& Plan) {
  Variant* slot = vxPlannedSlot(Plan);
  return slot && Variant::IsPlainSmallKind(slot->VarType()) ? slot : nullptr;
}

template <TVarOp Op>
[[gnu::always_inline]] inline bool vxPlannedIntOp(const TvxPlanStep& Step) {
  Variant& target = *Step.Target;
  const Variant& e = *Step.Source;
  std::int32_t i;
  if (target.VarType() != varInteger || e.VarType() != varInteger ||
      !vxIntOp<Op>(target.RawInteger(), e.RawInteger(), i))
    return false;
  target.SetRawInteger(i);
  return true;
}

[[gnu::always_inline]] inline bool TvxAssignmentStmt::RunStep(const TvxPlanStep& Step) {
  using K = TvxPlanStep::TKind;
  const K k = Step.Kind;
  if (k == K::ElemLeaf) [[likely]] {
    Variant* slot = vxPlannedPlainSlot(Step.Slot);
    if (!slot) return false;
    slot->AssignPlain(*Step.Source);
    return true;
  }
  if (k == K::LeafAdd) [[likely]]
    return vxPlannedIntOp<TVarOp::Add>(Step);
  auto* a = static_cast<TvxAssignmentStmt*>(Step.Stmt);
  if (k == K::Num) {
    const TvxNum r = a->FExprNum->NumFunc()(a->FExprNum);
    if (!(a->FStoreAsIs >> r.Type & 1) || r.Type == varEmpty) return false;
    vxStoreNum(*Step.Target, r);
    return true;
  }
  if (k == K::LeafSub) return vxPlannedIntOp<TVarOp::Subtract>(Step);
  if (k == K::Elem) {
    TvxNum r;
    if (!vxTryNumGuarded(a->FExprNum, a->FExprDepth, r)) return false;
    Variant* slot = vxPlannedPlainSlot(Step.Slot);
    if (!slot) return false;
    vxStoreNum(*slot, r);
    return true;
  }
  return a->RunFastInline();
}

inline bool TvxIfStmt::PlanTest(TvxPlanStep& Step) {
  Step.Stmt = this;
  TvxExpressionNode* root = FCondition ? FCondition->TypedRoot() : nullptr;
  if (!root) return false;
  if (root->Num() != TvxExpressionNode::NumKind::Elem) {
    Step.Kind = TvxPlanStep::TKind::If;
    return true;
  }
  Step.Kind = TvxPlanStep::TKind::IfElem;
  return static_cast<TvxArrayDesignator*>(static_cast<TvxDesignatorNode*>(root)->Designator())
      ->PlanSlot<false>(Step.Slot);
}

[[gnu::always_inline]] inline int TvxIfStmt::TestPlanned(const TvxPlanStep& Step) {
  if (Step.Kind != TvxPlanStep::TKind::IfElem) return static_cast<TvxIfStmt*>(Step.Stmt)->TestFast();
  const Variant* slot = vxPlannedSlot(Step.Slot);
  TvxNum r;
  if (!slot || !vxNumOfValue(*slot, r) || r.Type != varBoolean) return -1;
  return r.B ? 1 : 0;
}

inline bool TvxStatement::MakePlan(TvxPlanStep* Plan, TObject* const* Items, std::size_t Count) const {
  if (Count > 3) return false;
  for (std::size_t k = 0; k < Count; ++k) {
    auto* s = static_cast<TvxStatement*>(Items[k]);
    if (s->FExec == &TvxIfStmt::ExecIf ? !static_cast<TvxIfStmt*>(s)->PlanTest(Plan[k])
                                       : !static_cast<TvxAssignmentStmt*>(s)->PlanStep(Plan[k]))
      return false;
  }
  return true;
}

// RunFastBody's test of the run flags, the line hook and the recorded error
// position holds from the run that made the plan on, and so does the position
// it leaves: only the countdown is left to look at.
template <bool Ifs, int Fixed>
[[gnu::always_inline]] inline bool TvxStatement::RunPlanned(const TvxPlanStep* Plan, TObject* const* Items,
                                                            std::size_t Count, int Test) {
  const std::size_t n = Fixed ? static_cast<std::size_t>(Fixed) : Count;
  const int steps = static_cast<int>(n) + Test;
  if ((runstep::Countdown -= steps) <= 0) [[unlikely]] {
    runstep::Countdown += steps;
    RunHeld<true>(OnlyChild());
    return false;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const TvxPlanStep& step = Plan[k];
    if (!Ifs || step.Kind < TvxPlanStep::TKind::If) {
      if (!TvxAssignmentStmt::RunStep(step)) [[unlikely]] {
        LeaveFast(FProgram, Items, k, n, steps);
        return false;
      }
      continue;
    }
    const int t = TvxIfStmt::TestPlanned(step);
    if (t < 0) [[unlikely]] {
      LeaveFast(FProgram, Items, k, n, steps);
      return false;
    }
    auto* branch = static_cast<TvxIfStmt*>(step.Stmt);
    TvxStatement* part = t ? branch : branch->FElseStmt.get();
    if (!t && part->FItems.empty()) continue;
    LeaveAtBranch(FProgram, Items, k, n, steps, part);
    return false;
  }
  return true;
}

// Calls Run.template operator()<Fast, Ifs, Fixed>() for the body shape Shape
// (FastBody): the loop made for it; Fixed is -1 for an empty body.
template <class F>
[[gnu::always_inline]] inline void vxForBodyShape(int Shape, F&& Run) {
  switch (Shape) {
    case tvxBodyIfs | 1: Run.template operator()<true, true, 1>(); break;
    case tvxBodyIfs | 2:
    case tvxBodyIfs | 3:
    case tvxBodyIfs: Run.template operator()<true, true, 0>(); break;
    case 1: Run.template operator()<true, false, 1>(); break;
    case 2: Run.template operator()<true, false, 2>(); break;
    case 3: Run.template operator()<true, false, 3>(); break;
    case 0: Run.template operator()<true, false, 0>(); break;
    case tvxBodyEmpty: Run.template operator()<false, false, -1>(); break;
    default: Run.template operator()<false, false, 0>(); break;
  }
}

// A loop's condition computed in place when it is a typed comparison of two
// Integer leaves (a variable or a constant each), or such a comparison and
// another typed operand, as its typed function computes it; Value is -1
// whenever that function would give up, and for any other condition.
class TvxIntTest {
public:
  // With And, «c and e» too (HasAnd then), c such a comparison: e through its
  // own function when c holds (in a tree shallow enough to need no depth
  // reserved).
  TvxIntTest(TvxCustomExpression* Cond, bool And) {
    using NK = TvxExpressionNode::NumKind;
    TvxExpressionNode* r = Cond ? Cond->TypedRoot() : nullptr;
    if (And && r && r->Num() == NK::And && Cond->TypedDepth() <= vxUnguardedTypedDepth) {
      FRight = r->Right();
      r = r->Left();
    }
    if (!r || r->Num() < NK::Less || r->Num() > NK::NonEq) return;
    auto* op = static_cast<TvxOperatorNode*>(r);
    for (int side = 0; side < 2; ++side) {
      TvxExpressionNode* c = side == 0 ? r->Left() : r->Right();
      if (!c || c->Num() != NK::Leaf || c->Typ() != fvtInt) return;
      if (c->Leaf() == TvxExpressionNode::LeafKind::Const)
        FConst[side] = op->OperandConst(side);
      else
        FVar[side] = op->OperandVar(side);
      if (!FConst[side] && !FVar[side]) return;
    }
    // Bit 0: true when less, bit 1: when equal, bit 2: when greater.
    switch (r->Num()) {
      case NK::Less: FMask = 1; break;
      case NK::Great: FMask = 4; break;
      case NK::LessEq: FMask = 3; break;
      case NK::GreatEq: FMask = 6; break;
      case NK::Eq: FMask = 2; break;
      default: FMask = 5; break;  // NonEq
    }
  }
  bool HasAnd() const noexcept { return FRight != nullptr; }
  // And as HasAnd says.
  template <bool And>
  [[gnu::always_inline]] int Value() const {
    std::int32_t x, y;
    if (!FMask || !Operand(0, x) || !Operand(1, y)) return -1;
    const unsigned order = x < y ? 0u : (x == y ? 1u : 2u);
    const int c = static_cast<int>(FMask >> order & 1u);
    if constexpr (And) {
      // A false left operand decides.
      if (!c) return 0;
      const TvxNum r = FRight->NumFunc()(FRight);
      return r.Type == varBoolean ? r.B : -1;
    }
    return c;
  }

private:
  [[gnu::always_inline]] bool Operand(int Side, std::int32_t& Out) const {
    const Variant* v;
    if (TvxCustomVariable* var = FVar[Side]) {
      if (var->OnGetVarValue) return false;
      v = &var->PValue();
    } else {
      v = FConst[Side];
    }
    if (v->VarType() != varInteger) return false;
    Out = v->RawInteger();
    return true;
  }
  unsigned FMask = 0;  // 0: not such a condition
  TvxExpressionNode* FRight = nullptr;  // an and's right operand
  const Variant* FConst[2] = {nullptr, nullptr};
  TvxCustomVariable* FVar[2] = {nullptr, nullptr};
};

}  // namespace vx
