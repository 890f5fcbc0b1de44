// Loops: while, repeat, the Pascal for, the for with a step, the C-style for.
//
// Every loop applies one rule after each run of its body: stop when break or
// exit is set, else clear continue and go on. When the loop ends — normally,
// by break, by exit, or because Terminate set the exit flag — it clears break.
// A loop that finds the script terminated at its own line hook returns at once
// without touching any flag. Conditions evaluated after the body ran are
// evaluated through Evaluate, so an error in them is reported at the loop.
//
// A loop reserves its body's depth unit once, before the first iteration.
//
// Every test of a loop passes the line hook and takes a step of the run (the
// first test right after the loop's own hook, each later one through
// NextIteration), so a loop whose body is empty still reaches the hook, a
// host's Terminate and the run's budgets.
#include <cstdint>

#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "engine/vx_statements_run.h"
#include "rtl/vx_exception.h"

namespace vx {

TvxRepeatStmt::~TvxRepeatStmt() = default;
TvxWhileStmt::~TvxWhileStmt() = default;
TvxForStmt::~TvxForStmt() = default;
TvxVbForStmt::~TvxVbForStmt() = default;
TvxCppForStmt::~TvxCppForStmt() = default;

// A loop whose body may be planned (a fast body of up to three statements)
// keeps its plan here: Planned while the plan holds, Plannable until a plan
// could not be made (the loop then goes on without one).
template <bool Fast, bool Ifs, int Fixed>
struct TvxLoopPlan {
  static constexpr bool Possible = Fast && (Fixed != 0 || Ifs);
  TvxPlanStep Steps[Possible ? 3 : 1];
  bool Planned = false;
  bool Plannable = Possible;
  // RunFastBody, or RunPlanned while a plan holds; a run of RunFastBody that
  // gave true makes the plan.
  template <bool Going>
  [[gnu::always_inline]] bool Run(TvxStatement* Loop, TObject* const* Items, std::size_t Count, int Test,
                                  const TvxSourcePos* Last) {
    if constexpr (Possible) {
      if (Planned) {
        if (Loop->RunPlanned<Ifs, Fixed>(Steps, Items, Count, Test)) [[likely]]
          return true;
        Planned = false;
        return false;
      }
    }
    if (!Loop->RunFastBody<Going, Ifs, Fixed>(Items, Count, Test, Last)) return false;
    if constexpr (Possible) {
      if (Plannable) Planned = Plannable = Loop->MakePlan(Steps, Items, Count);
    }
    return true;
  }
};

// The iterations, for the body's shape (Fast, Ifs, Fixed) and the
// condition's (And: TvxIntTest::HasAnd).
template <bool Fast, bool Ifs, int Fixed, bool And>
void TvxWhileStmt::Iterate(const TvxIntTest& Test, TObject* const* Items, std::size_t Count,
                           const TvxSourcePos* Last) {
  TvxCustomExpression* cond = FCondition.get();
  TvxStatement* only = OnlyChild();
  TvxLoopPlan<Fast, Ifs, Fixed> plan;
  for (;;) {
    const int t = Test.Value<And>();
    if (t < 0) [[unlikely]] {
      // The generic test may run anything.
      plan.Planned = false;
      if (!IsTrue(cond)) break;
    } else if (!t) {
      break;
    }
    if constexpr (Fast) {
      if (plan.template Run<false>(this, Items, Count, 1, Last)) continue;
    } else {
      RunLoopBody<false, Fixed>(only);
    }
    if (!LoopGoesOn()) break;
  }
}

void TvxWhileStmt::Execute() {
  RunLine();
  if (Terminated()) return;
  const TvxDepthGuard body = HoldBody();
  // The condition may have terminated the script (a call in it): the body
  // looks at the flag.
  const TvxIntTest test(FCondition.get(), true);
  TObject* const* items = FItems.data();
  const std::size_t n = FItems.size();
  const TvxSourcePos* last = n ? &Items(static_cast<int>(n) - 1)->Position() : nullptr;
  // An and beside a comparison has a loop of its own: it would cost every
  // other loop registers.
  vxForBodyShape(BodyShape(FShape), [&]<bool Fast, bool Ifs, int Fixed>() {
    if (test.HasAnd())
      Iterate<Fast, Ifs, Fixed, true>(test, items, n, last);
    else
      Iterate<Fast, Ifs, Fixed, false>(test, items, n, last);
  });
  EndLoop();
}

// «repeat ... until c» leaves when c is true; with InverseCondition (a
// do-while form) it leaves when c is false. The body runs at least once.
void TvxRepeatStmt::Execute() {
  RunLine();
  if (Terminated()) return;
  TvxCustomExpression* cond = FCondition.get();
  TvxStatement* only = OnlyChild();
  const TvxDepthGuard body = HoldBody();
  const TvxIntTest test(cond, false);
  TObject* const* items = FItems.data();
  const std::size_t n = FItems.size();
  const TvxSourcePos* last = n ? &Items(static_cast<int>(n) - 1)->Position() : nullptr;
  vxForBodyShape(BodyShape(FShape), [&]<bool Fast, bool Ifs, int Fixed>() {
    TvxLoopPlan<Fast, Ifs, Fixed> plan;
    for (;;) {
      if constexpr (Fast) {
        if (!plan.template Run<false>(this, items, n, 1, last) && !LoopGoesOn()) break;
      } else {
        RunLoopBody<false, Fixed>(only);
        if (!LoopGoesOn()) break;
      }
      int t = test.Value<false>();
      if (t < 0) [[unlikely]] {
        // The generic test may run anything.
        plan.Planned = false;
        t = IsTrue(cond);
      }
      if ((t != 0) != FInverseCondition) break;
    }
  });
  EndLoop();
}

// The iterations from A to B, the body's unit held by the caller.
template <bool Fast, bool Ifs, int Fixed>
[[gnu::always_inline]] inline void TvxForStmt::Count(std::int32_t a, std::int32_t b, std::int32_t delta) {
  Variant& stored = FVariable->PValue();
  TvxStatement* only = OnlyChild();
  TObject* const* items = FItems.data();
  const std::size_t n = FItems.size();
  const TvxSourcePos* last = n ? &static_cast<TvxStatement*>(items[n - 1])->Position() : nullptr;
  TvxLoopPlan<Fast, Ifs, Fixed> plan;
  for (std::int32_t i = a;; i += delta) {
    // The body may have stored another kind in the counter.
    if (stored.VarType() == varInteger)
      stored.SetRawInteger(i);
    else
      stored = Variant(i);
    if constexpr (Fast) {
      if (plan.template Run<true>(this, items, n, i != b, last)) {
        if (i == b) break;
        continue;
      }
    } else {
      RunLoopBody<true, Fixed>(only);
    }
    if (FProgram->AnyRunFlag()) [[unlikely]] {
      if (LoopShouldStop() || i == b || !NextIteration()) break;
    } else if (i == b || !LoopStepsOn()) {
      break;
    }
  }
}

// The bounds are evaluated once, as 32-bit integers, and fix the number of
// iterations; the counter goes straight into the variable's stored value (no
// write hook, no conversion). After a complete run the variable holds the
// last value iterated; after a break, the value of the iteration that broke.
void TvxForStmt::Execute() {
  std::int32_t a, b;
  try {
    a = FBeginValue->GetValue().AsInteger();
    b = FEndValue->GetValue().AsInteger();
  } catch (...) {
    RunLine();
    throw;
  }
  RunLine();
  if (Terminated()) return;
  if (FDown ? a >= b : b >= a) {
    const std::int32_t delta = FDown ? -1 : 1;
    const TvxDepthGuard body = HoldBody();
    vxForBodyShape(BodyShape(FShape), [&]<bool Fast, bool Ifs, int Fixed>() { Count<Fast, Ifs, Fixed>(a, b, delta); });
  }
  EndLoop();
}

// Counted in Variant values: downward when the step is negative. A step of 0
// with begin <= end runs until break, exit or termination.
void TvxVbForStmt::Execute() {
  Variant counter = FBeginValue->GetValue();
  Variant end = FEndValue->GetValue();
  Variant step = FStep ? FStep->GetValue() : Variant(std::int32_t{1});
  const bool down = VarCompare(step, Variant(std::int32_t{0})) == TVarCompare::Less;
  RunLine();
  if (Terminated()) return;
  for (bool first = true;; first = false) {
    if (!first && !NextIteration()) break;
    bool go;
    try {
      TVarCompare c = VarCompare(counter, end);
      go = down ? (c == TVarCompare::Greater || c == TVarCompare::Equal)
                : (c == TVarCompare::Less || c == TVarCompare::Equal);
    } catch (const Exception&) {
      FProgram->FLastSourcePos = &FSourcePos;
      throw;
    }
    if (!go) break;
    FVariable->PValue() = counter;
    RunBody();
    if (LoopShouldStop()) break;
    try {
      VarOp(counter, step, TVarOp::Add);
    } catch (const Exception&) {
      FProgram->FLastSourcePos = &FSourcePos;
      throw;
    }
  }
  EndLoop();
}

TvxCppForStmt::TvxCppForStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName)
    : TvxStatement(AProgram, ASourcePos, AUnitName),
      FFirstStmt(new TvxStatement(AProgram, ASourcePos, AUnitName)),
      FSecondStmt(new TvxStatement(AProgram, ASourcePos, AUnitName)) {}

// A continue still runs the step part.
void TvxCppForStmt::Execute() {
  RunLine();
  if (Terminated()) return;
  FFirstStmt->Execute();
  if (Terminated()) return;
  TvxCustomExpression* cond = FExpression.get();
  while (IsTrue(cond)) {
    RunBody();
    if (LoopShouldStop()) break;
    FSecondStmt->Execute();
    if (!NextIteration()) break;
  }
  EndLoop();
}

}  // namespace vx
