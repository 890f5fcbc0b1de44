// vx_statements: the executable skeleton of a compiled script.
//
// The builder turns every statement of the intermediate program into one of
// these objects and appends it to a statement list; running a script or a
// script procedure is a call of Execute on its root list. A bare TvxStatement is
// a statement list (a compound statement, a branch, a loop body, a program);
// every other class is a statement whose own child list is its body where it
// has one.
//
// Run control lives on the script object (one set per script object: the main
// program and each procedure's local scope, TvxRunFlags): FBreakCalled,
// FContinueCalled and FExitCalled travel outwards through the lists until a
// loop or the procedure call clears them; FTerminated stops every list before
// its next statement.
// Each list records, in its script object's FErrorPos, the position of its own
// innermost statement that was executing when an error arose.
//
// The per-line hook (OnRunLine) is looked up once per run of a program or call
// of a procedure, not once per statement (TvxScript::ResolveRunLine).
#pragma once

#include <memory>

#include "engine/vx_designator.h"
#include "engine/vx_helper_base.h"
#include "engine/vx_rundepth.h"

namespace vx {

class TvxScript;
class TvxExpressionNode;
class TvxIntTest;
class TvxStatement;
struct TvxNum;

// A loop body's shape (TvxStatement::FastBody): this bit when an if is among
// its statements.
inline constexpr int tvxBodyIfs = 0x10;
// The shape of an empty body.
inline constexpr int tvxBodyEmpty = 0x20;

// A loop's body shape, worked out on the loop's first run and again whenever
// the body has another number of statements or a statement may have been
// taken out of a list since (vxItemListRemovals).
struct TvxBodyShape {
  int Shape = -1;
  std::size_t Count = ~std::size_t{0};
  std::uint64_t Removals = 0;
};

// One statement of a loop body's plan (TvxStatement::MakePlan): what its fast
// way looks up before it acts, looked up once for the iterations that follow.
struct TvxPlanStep {
  enum class TKind : std::uint8_t {
    Fast,      // an assignment's fast way as it is (RunFastInline)
    ElemLeaf,  // a constant or a plain variable (Source) into an element (Slot)
    Elem,      // a typed value into an element (Slot)
    Num,       // a typed value into a plain variable (Target)
    LeafAdd,   // «x := x + e» and «x := x - e», x (Target) and e (Source) Integers
    LeafSub,
    If,        // an if's typed condition as it is (TestFast)
    IfElem,    // an if whose condition is an element read (Slot)
  };
  TKind Kind = TKind::Fast;
  TvxStatement* Stmt = nullptr;
  Variant* Target = nullptr;
  const Variant* Source = nullptr;
  TvxSlotPlan Slot;
};

class TvxStatement : public TvxItemList {
  VX_CLASS(TvxStatement, TvxItemList)

public:
  TvxStatement(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName);

  // A plain statement runs its children as a list.
  virtual void Execute();

  void Add(TvxStatement* Child) { TvxItemList::Add(Child); }
  TvxStatement* Items(int Index) const;

  // A branch: ExecuteList, with a list of one statement run in place by the
  // caller (inline, in vx_statements_run.h); Held when the caller holds the
  // unit a list of one would take.
  template <bool Held = false>
  [[gnu::always_inline]] inline void RunBody();
  // RunBody<true> of a procedure's body, the root list of Prog (the list's
  // own program), run just after the call cleared Prog's run flags: nothing
  // can have terminated it yet, so the one statement runs without the test.
  [[gnu::always_inline]] inline void RunCallBody(TvxScript* Prog);
  // A loop's body: a loop reserves the list's depth unit once for all its
  // iterations (HoldBody) and runs the body in place each time (RunHeld), Only
  // being its one statement (OnlyChild), or nullptr for a list.
  TvxDepthGuard HoldBody() const { return TvxDepthGuard(1); }
  TvxStatement* OnlyChild() const noexcept {
    return FItems.size() == 1 ? static_cast<TvxStatement*>(FItems[0]) : nullptr;
  }
  // The one statement of a list of one assignment or call (FUnitFree), else
  // nullptr: RunHeld runs it as the list would, without the list's unit.
  TvxStatement* UnitFreeChild() const noexcept {
    if (FItems.size() != 1) return nullptr;
    auto* only = static_cast<TvxStatement*>(FItems[0]);
    return only->FUnitFree ? only : nullptr;
  }
  template <bool Going>
  [[gnu::always_inline]] inline void RunHeld(TvxStatement* Only);
  template <bool Going, int Fixed>
  [[gnu::always_inline]] inline void RunLoopBody(TvxStatement* Only);
  // RunHeld for a list whose statements all have a fast way (FastBody),
  // those run in place, with the loop's next step when Test is 1; true when
  // every one went its fast way (inline, in vx_statements_run.h).
  // Items and Count are the list's, LastPos its last statement's position;
  // the list has an if among its statements (Ifs) and Fixed statements (0:
  // any number).
  template <bool Going, bool Ifs, int Fixed>
  [[gnu::always_inline]] inline bool RunFastBody(TObject* const* Items, std::size_t Count, int Test,
                                                 const TvxSourcePos* LastPos);
  inline int FastBody() const noexcept;
  // After a run of RunFastBody that gave true, and as long as every iteration
  // since went its fast ways in place and the loop's test was computed in
  // place, nothing but those ways ran: no hook was set, no run flag, no
  // recorded error position, no line hook, no array stored, shared or freed,
  // no variable moved. MakePlan looks up for each of the Count statements
  // Items (at most three) what its fast way tests of those (false when a
  // fast way would give up on it, or for more statements); RunPlanned is
  // RunFastBody<true, Ifs, Fixed> for such iterations, with the plan's
  // lookups. Once it gives false, the plan is to be made again.
  inline bool MakePlan(TvxPlanStep* Plan, TObject* const* Items, std::size_t Count) const;
  template <bool Ifs, int Fixed>
  [[gnu::always_inline]] inline bool RunPlanned(const TvxPlanStep* Plan, TObject* const* Items, std::size_t Count,
                                                int Test);
  inline int BodyShape(TvxBodyShape& Cache) const noexcept;

  TvxScript* Program() const noexcept { return FProgram; }
  // The statement's position as its text, made when asked for.
  String SourcePos() const { return FSourcePos.Text(); }
  const TvxSourcePos& Position() const noexcept { return FSourcePos; }
  const String& UnitName() const noexcept { return FUnitName; }

protected:
  // The statement-list loop every body, branch and program goes through.
  void ExecuteList();
  // What a list does with an error leaving its child: records the child's
  // position (when none is recorded yet) and sends the error on, a failed
  // allocation as an ordinary out-of-memory error. Called inside a catch.
  [[noreturn]] static void ChildFailed(TvxScript* Prog);
  // Runs one statement of a list, its position recorded first (inline, in
  // vx_statements_run.h).
  static inline void RunChild(TvxScript* Prog, TvxStatement* Child);
  // RunChild without the catch, for a statement run by a statement that a
  // list of the same program runs: that list records the position set here.
  static inline void RunForList(TvxScript* Prog, TvxStatement* Child);
  // Where RunFastBody and RunPlanned leave their fast ways, at the statement
  // K of the N Items, and give back the Steps they took for the whole body
  // for the statements not run yet: from K on as the list runs them
  // (LeaveFast), or after the if at K runs its branch Part as the if runs it,
  // its line step taken (LeaveAtBranch); RunRest runs the statements from K on.
  [[gnu::always_inline]] static inline void LeaveFast(TvxScript* Prog, TObject* const* Items, std::size_t K,
                                                      std::size_t N, int Steps);
  [[gnu::always_inline]] static inline void LeaveAtBranch(TvxScript* Prog, TObject* const* Items, std::size_t K,
                                                          std::size_t N, int Steps, TvxStatement* Part);
  static inline void RunRest(TvxScript* Prog, TObject* const* Items, std::size_t K, std::size_t N);
  // The per-line hook, with this statement's unit and position, and a step of
  // the run (inline, in vx_statements_run.h); RunLineSlow is its way out to a
  // poll of the run or to a hook.
  inline void RunLine();
  [[gnu::noinline]] void RunLineSlow();
  // Evaluates one of this statement's own expressions; an error in it is
  // reported at this statement (not at the last statement its body ran).
  Variant Evaluate(TvxCustomVariable* Expr);
  // A condition's truth, as Evaluate(Cond).AsBoolean(); on the typed path when
  // the whole condition can go that way (inline, in vx_statements_run.h).
  inline bool IsTrue(TvxCustomExpression* Cond);
  bool IsTrueGeneric(TvxCustomExpression* Cond);
  inline bool Terminated() const noexcept;
  // After one run of a loop body: true when the loop must stop (break or
  // exit); else clears the continue flag.
  inline bool LoopShouldStop() const noexcept;
  inline void EndLoop() const noexcept;
  // Before every test of a loop but the first (which follows the loop's own
  // line hook): the hook and the step again, so that a loop whose body is
  // empty can still be stopped. False when the script is terminated.
  inline bool NextIteration();
  // After one run of a loop body, when the loop goes on (no other test comes
  // between): false when it must stop.
  inline bool LoopGoesOn();
  inline bool LoopStepsOn();

  // A statement whose whole run is one known function (an assignment on its
  // fast way): a list calls it in place of the virtual Execute, which would
  // only test the same things and dispatch again, and only while the script
  // is not terminated. ExecVirtual (Execute) for every other statement.
  using TExec = void (*)(TvxStatement*);
  static void ExecVirtual(TvxStatement* S);
  TExec FExec = &ExecVirtual;

  TvxScript* FProgram;
  TvxSourcePos FSourcePos;
  String FUnitName;
  // An assignment or a call: its run reserves depth units wherever it
  // recurses (an expression deep enough, a procedure call), so a branch of
  // this one statement runs it without the unit of a list.
  // (Last: a derived statement's first small fields share its word.)
  bool FUnitFree = false;
};

// «designator := expression». Optimize resolves the shortcuts: the target
// variable itself for a lone variable, the expression's single item when it
// has one.
class TvxAssignmentStmt : public TvxStatement {
  VX_CLASS(TvxAssignmentStmt, TvxStatement)
  friend class TvxStatement;

public:
  TvxAssignmentStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName)
      : TvxStatement(AProgram, ASourcePos, AUnitName) {
    FUnitFree = true;
  }
  ~TvxAssignmentStmt() override;
  void Execute() override;
  void Optimize();

  // The target's path; a lone variable target's is made on the first ask.
  TvxDesignator* Designator();
  void SetDesignator(TvxDesignator* Value);  // takes ownership
  // A lone variable as the target, without a path object: Var, its step at
  // Pos (the path made later stands there).
  void SetTargetVariable(TvxCustomVariable* Var, const TvxSourcePos& Pos);
  TvxCustomExpression* Expression() const noexcept { return FExpression.get(); }
  void SetExpression(TvxCustomExpression* Value);  // takes ownership
  TvxCustomVariable* Var() const noexcept { return FVar; }
  TvxCustomVariable* Expr() const noexcept { return FExpr; }

protected:
  // The way Optimize found for the statement's usual case. It is tried first
  // and gives up (nothing evaluated that matters, nothing changed) to the
  // generic path whenever the generic path could do anything else.
  enum class TFast : std::uint8_t {
    None,         // not optimised yet: the generic path optimises
    Generic,      // no fast way
    StoreNum,     // a typed operator's value into a plain variable
    StoreNumDeep, // the same, for a tree that reserves its depth
    CopyVar,      // a plain variable's value into a plain variable
    StoreElem,    // a typed value into an element of a declared array
    StoreElemLeaf, // the same, the value a constant or a plain variable (FLeaf)
    CompoundNum,  // «x := x op e»: a typed e into a plain x
    CompoundLeaf, // the same, e being a constant or a plain variable (FLeaf)
    Tree,         // a whole expression's value (FExprTree) into a plain variable
    CallArith,    // the same, FExprTree being «a + b», «a - b» or «a * b» with a call for an operand
  };

  // The fast way's function (nullptr: the generic path).
  using TRun = void (*)(TvxAssignmentStmt*);
  static void RunStoreNum(TvxAssignmentStmt* S);
  static void RunStoreNumDeep(TvxAssignmentStmt* S);
  static void RunCopy(TvxAssignmentStmt* S);
  static void RunStoreElem(TvxAssignmentStmt* S);
  static void RunStoreElemLeaf(TvxAssignmentStmt* S);
  static void RunTree(TvxAssignmentStmt* S);
  template <TVarOp Op, bool Calls>
  static void RunCallArith(TvxAssignmentStmt* S);
  template <TVarOp Op>
  static void CallArithSlow(TvxAssignmentStmt* S, Variant& A, Variant& B, TvxDepthGuard& Guard);
  template <TVarOp Op>
  static void RunCompoundTyped(TvxAssignmentStmt* S);
  template <TVarOp Op>
  static void RunCompoundLeaf(TvxAssignmentStmt* S);
  // Execute with its fast way known when the list calls it: the line hook,
  // the test of termination, then Run itself, not through FRun.
  template <TRun Run>
  static void ExecFast(TvxStatement* S);
  template <TRun Run>
  static void ExecAfterLine(TvxAssignmentStmt* A);
  template <TRun Run>
  void SetRun() noexcept {
    FRun = Run;
    FExec = &ExecFast<Run>;
  }
  void CompoundLeafSlow(TVarOp Op);
  // FExprTree suits RunCallArith.
  static bool CallArithOf(TvxExpressionNode* Root);
  inline const Variant* LeafValue() const;
  inline bool LeafStored(const Variant*& Value) const;
  inline Variant TreeValue() const;

  // The generic paths (out of line, so that the fast ones stay small).
  void AssignGeneric();
  // Reads the target, combines it with the value and writes it back.
  void ExecuteCompound(TVarOp Op);
  template <TVarOp Op>
  inline void RunCompound();
  // «s := s + text» on a text variable without hooks: the text grows where it
  // stands. False when the value is not a text; V then holds the target as read.
  bool AppendInPlace(Variant& V, Variant& E);
  // The fast paths (true when done).
  template <bool Deep>
  [[gnu::always_inline]] inline bool StoreTyped();
  inline bool CopyPlain();
  inline bool StoreElement();
  inline bool StoreElemLeafFast();
  template <TVarOp Op>
  [[gnu::always_inline]] inline bool CompoundLeafFast();
  // The fast way in place for the commonest kinds, else false (nothing done).
  inline bool RunFastInline();
  // The statement's step of a loop body's plan (false: its fast way would
  // give up), and its fast way with the plan's lookups.
  inline bool PlanStep(TvxPlanStep& Step);
  [[gnu::always_inline]] static inline bool RunStep(const TvxPlanStep& Step);
  template <TVarOp Op>
  inline bool CompoundTyped();
  bool CompoundNum(TVarOp Op, Variant& Target, const TvxNum& Value);

  // The small fields first, in the last word of the statement's fields; the
  // numbers together after the pointers: a program holds many assignments.
  // FVar / FExpr is a plain TvxVariable (FExpr also a parameter): read and
  // written in its storage when no hook and no conversion is in the way.
  bool FVarPlain = false;
  bool FExprPlain = false;
  bool FVarText = false;  // FVar is a text variable (TvxStringVariable of kind String)
  TFast FFast = TFast::None;
  // The fast ways a loop's body runs in place (RunFastInline); None for the
  // others, which it calls through FExec.
  enum class TInline : std::uint8_t { None, ElemLeaf, Elem, Num, Copy, LeafAdd, LeafSub };
  TInline FInline = TInline::None;
  std::unique_ptr<TvxDesignator> FDesignator;  // none for a lone variable target until asked for
  std::unique_ptr<TvxCustomExpression> FExpression;
  TvxSourcePos FTargetPos;  // a lone variable target's step
  TvxCustomVariable* FVar = nullptr;
  TvxCustomVariable* FExpr = nullptr;
  TRun FRun = nullptr;
  // The value's expression when the typed path can compute it (its root is a
  // typed operator or a typed leaf), else nullptr; FExprDepth its guard's units.
  TvxExpressionNode* FExprNum = nullptr;
  // FExpr is the whole expression (a TvxExpression with a tree): its root is
  // evaluated here, as the expression's GetValue would, without that call.
  TvxExpressionNode* FExprTree = nullptr;
  // FExprNum is a typed leaf: its constant (FLeafConst) or variable (FLeafVar).
  const Variant* FLeafConst = nullptr;
  TvxCustomVariable* FLeafVar = nullptr;
  // Bit t is set for each kind t of value below 32 without a counted payload
  // that FVar, a plain variable, stores as it is (its typed write would
  // convert nothing).
  std::uint32_t FStoreAsIs = 0;
  int FExprDepth = 1;
  int FExprTreeDepth = 1;  // FExprTree's guard's units
};

// «x += e», «x -= e», «x *= e», «x /= e» (written so, or made by Optimize).
#define VX_COMPOUND_ASSIGNMENT(Name)               \
  class Name : public TvxAssignmentStmt {          \
    VX_CLASS(Name, TvxAssignmentStmt)              \
                                                   \
  public:                                          \
    using TvxAssignmentStmt::TvxAssignmentStmt;    \
    void Execute() override;                       \
  };
VX_COMPOUND_ASSIGNMENT(TvxAssignPlusStmt)
VX_COMPOUND_ASSIGNMENT(TvxAssignMinusStmt)
VX_COMPOUND_ASSIGNMENT(TvxAssignMulStmt)
VX_COMPOUND_ASSIGNMENT(TvxAssignDivStmt)
#undef VX_COMPOUND_ASSIGNMENT

// A call for its effect; the modificator "+" or "-" makes it an increment or
// decrement of the designator.
class TvxCallStmt : public TvxStatement {
  VX_CLASS(TvxCallStmt, TvxStatement)

public:
  TvxCallStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName)
      : TvxStatement(AProgram, ASourcePos, AUnitName) {
    FUnitFree = true;
  }
  ~TvxCallStmt() override;
  void Execute() override;

  TvxDesignator* Designator() const noexcept { return FDesignator.get(); }
  void SetDesignator(TvxDesignator* Value) { FDesignator.reset(Value); }
  const String& Modificator() const noexcept { return FModificator; }
  void SetModificator(const String& Value) { FModificator = Value; }

private:
  std::unique_ptr<TvxDesignator> FDesignator;
  String FModificator;
};

// The own list is the then-part; ElseStmt the else-part (empty when there is none).
class TvxIfStmt : public TvxStatement {
  VX_CLASS(TvxIfStmt, TvxStatement)

public:
  TvxIfStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName);
  ~TvxIfStmt() override;
  void Execute() override;

  TvxCustomExpression* Condition() const noexcept { return FCondition.get(); }
  void SetCondition(TvxCustomExpression* Value) { FCondition.reset(Value); }
  TvxStatement* ElseStmt() const noexcept { return FElseStmt.get(); }

  // In a loop's fast body: the condition on the typed path, 1 true, 0 false,
  // -1 not known there (inline, in vx_statements_run.h).
  inline int TestFast();
  // The if's step of a loop body's plan, and TestFast with it.
  inline bool PlanTest(TvxPlanStep& Step);
  [[gnu::always_inline]] static inline int TestPlanned(const TvxPlanStep& Step);

private:
  friend class TvxStatement;
  // Execute as a list calls it (FExec), without the virtual call; a loop's
  // fast body knows an if by it.
  static void ExecIf(TvxStatement* S);
  // The condition compared in place: 1 true, 0 false, -1 not known there.
  inline int HoldsFast();
  // The rest of ExecIf when HoldsFast or a branch of one unit-free statement
  // did not cover it.
  [[gnu::noinline]] void RunOnGeneric();
  [[gnu::noinline]] static void RunBranch(TvxStatement* Part);
  // ExecIf after the condition's statement step (RunTested), and through the
  // line hook or a poll of the run first (RunAfterLine).
  inline void RunTested();
  [[gnu::noinline]] void RunAfterLine();
  // The branch's one statement (if any) after the recorded position is cleared.
  [[gnu::noinline]] static void RunCleared(TvxScript* Prog, TvxStatement* Only);
  std::unique_ptr<TvxCustomExpression> FCondition;
  std::unique_ptr<TvxStatement> FElseStmt;
};

// One branch of a case statement: its values and, as its list, its statements.
class TvxCaseSelector : public TvxStatement {
  VX_CLASS(TvxCaseSelector, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  ~TvxCaseSelector() override;
  bool Check(const Variant& Value) { return FSetExpression->Check(Value); }

  TvxSetExpression* SetExpression() const noexcept { return FSetExpression.get(); }
  void SetSetExpression(TvxSetExpression* Value) { FSetExpression.reset(Value); }

private:
  friend class TvxCaseStmt;
  std::unique_ptr<TvxSetExpression> FSetExpression;
};

// The own list holds TvxCaseSelector branches; the first that matches runs.
class TvxCaseStmt : public TvxStatement {
  VX_CLASS(TvxCaseStmt, TvxStatement)

public:
  TvxCaseStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName);
  ~TvxCaseStmt() override;
  void Execute() override;

  void Add(TvxCaseSelector* Selector) { TvxItemList::Add(Selector); }
  TvxCustomExpression* Condition() const noexcept { return FCondition.get(); }
  void SetCondition(TvxCustomExpression* Value) { FCondition.reset(Value); }
  TvxStatement* ElseStmt() const noexcept { return FElseStmt.get(); }

private:
  std::unique_ptr<TvxCustomExpression> FCondition;
  std::unique_ptr<TvxStatement> FElseStmt;
};

// «repeat body until c»; with InverseCondition, «do body while c».
class TvxRepeatStmt : public TvxStatement {
  VX_CLASS(TvxRepeatStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  ~TvxRepeatStmt() override;
  void Execute() override;

  TvxCustomExpression* Condition() const noexcept { return FCondition.get(); }
  void SetCondition(TvxCustomExpression* Value) { FCondition.reset(Value); }
  bool InverseCondition() const noexcept { return FInverseCondition; }
  void SetInverseCondition(bool Value) noexcept { FInverseCondition = Value; }

private:
  bool FInverseCondition = false;  // first: it shares the last word of the statement's fields
  std::unique_ptr<TvxCustomExpression> FCondition;
  TvxBodyShape FShape;
};

class TvxWhileStmt : public TvxStatement {
  VX_CLASS(TvxWhileStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  ~TvxWhileStmt() override;
  void Execute() override;

  TvxCustomExpression* Condition() const noexcept { return FCondition.get(); }
  void SetCondition(TvxCustomExpression* Value) { FCondition.reset(Value); }

private:
  template <bool Fast, bool Ifs, int Fixed, bool And>
  [[gnu::always_inline]] inline void Iterate(const TvxIntTest& Test, TObject* const* Items, std::size_t Count,
                                             const TvxSourcePos* Last);

  std::unique_ptr<TvxCustomExpression> FCondition;
  TvxBodyShape FShape;
};

// «for v := a to b» / «downto»: bounds evaluated once as 32-bit integers, the
// iteration count fixed before the first iteration, the counter stored
// directly into the variable's value.
class TvxForStmt : public TvxStatement {
  VX_CLASS(TvxForStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  ~TvxForStmt() override;
  void Execute() override;

  TvxCustomExpression* BeginValue() const noexcept { return FBeginValue.get(); }
  void SetBeginValue(TvxCustomExpression* Value) { FBeginValue.reset(Value); }
  bool Down() const noexcept { return FDown; }
  void SetDown(bool Value) noexcept { FDown = Value; }
  TvxCustomExpression* EndValue() const noexcept { return FEndValue.get(); }
  void SetEndValue(TvxCustomExpression* Value) { FEndValue.reset(Value); }
  TvxCustomVariable* Variable() const noexcept { return FVariable; }
  void SetVariable(TvxCustomVariable* Value) noexcept { FVariable = Value; }  // not owned

private:
  template <bool Fast, bool Ifs, int Fixed>
  [[gnu::always_inline]] inline void Count(std::int32_t a, std::int32_t b, std::int32_t delta);

  bool FDown = false;  // first: it shares the last word of the statement's fields
  std::unique_ptr<TvxCustomExpression> FBeginValue;
  TvxBodyShape FShape;
  std::unique_ptr<TvxCustomExpression> FEndValue;
  TvxCustomVariable* FVariable = nullptr;
};

// A counting loop with a step (1 when Step is nil), counted in Variant values.
class TvxVbForStmt : public TvxStatement {
  VX_CLASS(TvxVbForStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  ~TvxVbForStmt() override;
  void Execute() override;

  TvxCustomExpression* BeginValue() const noexcept { return FBeginValue.get(); }
  void SetBeginValue(TvxCustomExpression* Value) { FBeginValue.reset(Value); }
  TvxCustomExpression* EndValue() const noexcept { return FEndValue.get(); }
  void SetEndValue(TvxCustomExpression* Value) { FEndValue.reset(Value); }
  TvxCustomExpression* Step() const noexcept { return FStep.get(); }
  void SetStep(TvxCustomExpression* Value) { FStep.reset(Value); }
  TvxCustomVariable* Variable() const noexcept { return FVariable; }
  void SetVariable(TvxCustomVariable* Value) noexcept { FVariable = Value; }  // not owned

private:
  std::unique_ptr<TvxCustomExpression> FBeginValue;
  std::unique_ptr<TvxCustomExpression> FEndValue;
  std::unique_ptr<TvxCustomExpression> FStep;
  TvxCustomVariable* FVariable = nullptr;
};

// «for (first; condition; second) body».
class TvxCppForStmt : public TvxStatement {
  VX_CLASS(TvxCppForStmt, TvxStatement)

public:
  TvxCppForStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName);
  ~TvxCppForStmt() override;
  void Execute() override;

  TvxStatement* FirstStmt() const noexcept { return FFirstStmt.get(); }
  TvxCustomExpression* Expression() const noexcept { return FExpression.get(); }
  void SetExpression(TvxCustomExpression* Value) { FExpression.reset(Value); }
  TvxStatement* SecondStmt() const noexcept { return FSecondStmt.get(); }

private:
  std::unique_ptr<TvxStatement> FFirstStmt;
  std::unique_ptr<TvxCustomExpression> FExpression;
  std::unique_ptr<TvxStatement> FSecondStmt;
};

// The own list is the protected part; ExceptStmt the except or finally part.
class TvxTryStmt : public TvxStatement {
  VX_CLASS(TvxTryStmt, TvxStatement)

public:
  TvxTryStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName);
  ~TvxTryStmt() override;
  void Execute() override;

  bool IsExcept() const noexcept { return FIsExcept; }
  void SetIsExcept(bool Value) noexcept { FIsExcept = Value; }
  TvxStatement* ExceptStmt() const noexcept { return FExceptStmt.get(); }

private:
  void ExecuteExcept();
  void ExecuteFinally();

  bool FIsExcept = false;  // first: it shares the last word of the statement's fields
  std::unique_ptr<TvxStatement> FExceptStmt;
};

class TvxBreakStmt : public TvxStatement {
  VX_CLASS(TvxBreakStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  void Execute() override;
};

class TvxContinueStmt : public TvxStatement {
  VX_CLASS(TvxContinueStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  void Execute() override;
};

class TvxExitStmt : public TvxStatement {
  VX_CLASS(TvxExitStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  void Execute() override;
};

// Stores the with-object in its hidden variable; the controlled statement
// follows it in the enclosing list.
class TvxWithStmt : public TvxStatement {
  VX_CLASS(TvxWithStmt, TvxStatement)

public:
  using TvxStatement::TvxStatement;
  ~TvxWithStmt() override;
  void Execute() override;

  TvxDesignator* Designator() const noexcept { return FDesignator.get(); }
  void SetDesignator(TvxDesignator* Value) { FDesignator.reset(Value); }
  TvxCustomVariable* Variable() const noexcept { return FVariable; }
  void SetVariable(TvxCustomVariable* Value) noexcept { FVariable = Value; }  // owned by the script

private:
  std::unique_ptr<TvxDesignator> FDesignator;
  TvxCustomVariable* FVariable = nullptr;
};

}  // namespace vx
