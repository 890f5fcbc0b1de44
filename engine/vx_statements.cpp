// Statements: the statement list, assignments, calls, if, case, try, break,
// continue, exit and with. Loops are in vx_statements_loops.cpp.
//
// Error positions. A list records, when an ordinary error leaves one of its
// children and its script object's FErrorPos is still empty, the position of
// that child (FLastSourcePos, set before each child runs). Two places would
// otherwise name the wrong statement, and are handled so:
//   - a statement evaluating its own condition after its body ran (a loop)
//     makes FLastSourcePos its own position before the error goes on
//     (Evaluate below), so the loop is named, not its body's last statement;
//   - a finally part that runs while an error passes through keeps the
//     position recorded before it ran, so the statement that raised is named,
//     not the finally part's last statement.
#include "engine/vx_statements.h"
#include "engine/vx_statements_run.h"

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "engine/vx_designator_elem.h"
#include "engine/vx_iconst.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_runstep.h"
#include "rtl/vx_sysconst.h"

namespace vx {

// --- The statement list ------------------------------------------------------------------

TvxStatement::TvxStatement(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName)
    : FProgram(AProgram), FSourcePos(ASourcePos), FUnitName(AUnitName) {}

TvxStatement* TvxStatement::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
  return static_cast<TvxStatement*>(FItems[static_cast<std::size_t>(Index)]);
}

void TvxStatement::Execute() { ExecuteList(); }

void TvxStatement::ExecVirtual(TvxStatement* S) { S->Execute(); }

void TvxStatement::ExecuteList() {
  TvxScript* prog = FProgram;
  TvxDepthGuard guard(1);
  if (!prog->FErrorPos.empty()) prog->FErrorPos.clear();
  // Terminated is one of the flags looked at after every statement: only the
  // first statement needs its own test.
  if (prog->FTerminated) return;
  const std::size_t n = FItems.size();
  for (std::size_t i = 0; i < n; ++i) {
    RunChild(prog, static_cast<TvxStatement*>(FItems[i]));
    if (prog->AnyRunFlag()) return;
  }
}

void TvxStatement::ChildFailed(TvxScript* Prog) {
  try {
    throw;
  } catch (const Exception&) {
    if (Prog->FErrorPos.empty()) Prog->FErrorPos = Prog->LastSourcePos();
    throw;
  } catch (const std::bad_alloc&) {
    // A value that outgrew memory is an ordinary error of the statement
    // that built it, with its position.
    if (Prog->FErrorPos.empty()) Prog->FErrorPos = Prog->LastSourcePos();
    throw EOutOfMemory(String(SOutOfMemory));
  }
}

// Every line hook is a step of the run: when the run must end (a stop request
// or a budget), the script is terminated here and the hook is not called. The
// step was taken by RunLine already; a countdown at zero or below asks the run.
void TvxStatement::RunLineSlow() {
  TvxScript* prog = FProgram;
  if (runstep::Countdown <= 0 && runstep::Poll()) {
    prog->FExitCalled = true;
    prog->FTerminated = true;
    return;
  }
  if (!prog->FRunLineResolved) {
    prog->RunLine(FUnitName, FSourcePos.Text());
    return;
  }
  TvxScript* target = prog->FRunLineTarget;
  if (target && target->OnRunLine) target->OnRunLine(prog, FUnitName, FSourcePos.Text());
}

Variant TvxStatement::Evaluate(TvxCustomVariable* Expr) {
  try {
    return Expr->GetValue();
  } catch (const Exception&) {
    FProgram->FLastSourcePos = &FSourcePos;
    throw;
  }
}

bool TvxStatement::IsTrueGeneric(TvxCustomExpression* Cond) { return Evaluate(Cond).AsBoolean(); }

// --- Assignments -------------------------------------------------------------------------

namespace {

bool IsPlainVariable(const TvxCustomVariable* v) { return v && v->ClassType() == TvxVariable::StaticClass(); }

// The plain small value kinds (one bit each) a variable of kind Typ stores as
// they are, worked out once for every kind.
std::uint32_t StoreAsIsMask(TvxVarType Typ) {
  static const std::array<std::uint32_t, 256> masks = [] {
    std::array<std::uint32_t, 256> m{};
    for (unsigned k = 0; k < m.size(); ++k)
      for (unsigned t = 0; t < 32; ++t)
        if (Variant::IsPlainSmallKind(static_cast<TVarType>(t)) &&
            TvxVariable::StoresAsIs(static_cast<TvxVarType>(k), static_cast<TVarType>(t)))
          m[k] |= 1u << t;
    return m;
  }();
  return masks[Typ];
}

// A plain variable without a read hook is read straight from its storage.
inline Variant Read(TvxCustomVariable* v, bool plain) {
  if (plain && !v->OnGetVarValue) return v->PValue();
  return v->GetValue();
}

// The typed write of a plain variable, short-cut when it would store the value
// as it is and no write hook is set.
inline void Write(TvxCustomVariable* v, bool plain, Variant&& value) {
  if (plain && !v->OnSetVarValue && !v->IsReadOnly() && TvxVariable::StoresAsIs(v->Typ(), value.VarType())) {
    v->PValue() = std::move(value);
    return;
  }
  v->SetValue(value);
}

}  // namespace

TvxAssignmentStmt::~TvxAssignmentStmt() = default;

void TvxAssignmentStmt::SetDesignator(TvxDesignator* Value) {
  FDesignator.reset(Value);
  FVar = nullptr;
  FFast = TFast::None;
  FRun = nullptr;
  FInline = TInline::None;
  FExec = &ExecVirtual;
}

void TvxAssignmentStmt::SetTargetVariable(TvxCustomVariable* Var, const TvxSourcePos& Pos) {
  SetDesignator(nullptr);
  FVar = Var;
  FTargetPos = Pos;
}

// The path the builder makes for a lone variable: one step on it, in the
// statement's scope.
TvxDesignator* TvxAssignmentStmt::Designator() {
  if (!FDesignator && FVar) {
    auto d = std::make_unique<TvxVariableDesignator>(FProgram);
    d->Add(new TvxDesignatorItem(FVar, FTargetPos));
    d->Finalize();
    FDesignator = std::move(d);
  }
  return FDesignator.get();
}

void TvxAssignmentStmt::SetExpression(TvxCustomExpression* Value) {
  FExpression.reset(Value);
  FExpr = nullptr;
  FFast = TFast::None;
  FRun = nullptr;
  FInline = TInline::None;
  FExec = &ExecVirtual;
}

void TvxAssignmentStmt::Optimize() {
  // A lone variable target without a path keeps its variable.
  if (TvxDesignator* d = FDesignator.get()) FVar = vxAs<TvxVariableDesignator>(d) ? d->RefItem() : d;
  TvxCustomVariable* single = nullptr;
  if (auto* e = vxAs<TvxExpression>(FExpression.get())) single = e->SingleItem();
  FExpr = single ? single : FExpression.get();
  FVarPlain = IsPlainVariable(FVar);
  // A parameter's read is its stored value, hook or not: it reads as plainly.
  FExprPlain = IsPlainVariable(FExpr) || (FExpr && FExpr->ClassType() == TvxParamItem::StaticClass());
  FVarText = FVar && FVar->ClassType() == TvxStringVariable::StaticClass() && FVar->Typ() == fvtString;
  FExprNum = FExpression ? FExpression->TypedRoot() : nullptr;
  FExprDepth = FExpression ? FExpression->TypedDepth() : 1;
  FExprTree = nullptr;
  if (FExpr && FExpr == FExpression.get() && FExpr->ClassType() == TvxExpression::StaticClass()) {
    auto* e = static_cast<TvxExpression*>(FExpr);
    FExprTree = e->Root();
    FExprTreeDepth = e->Depth();
  }
  FStoreAsIs = FVarPlain ? StoreAsIsMask(FVar->Typ()) : 0;
  FFast = TFast::Generic;
  FRun = nullptr;
  if (!FVar || !FExpr) return;
  const bool compound = ClassType() != TvxAssignmentStmt::StaticClass();
  FLeafConst = nullptr;
  FLeafVar = nullptr;
  if (FExprNum && FExprNum->Num() == TvxExpressionNode::NumKind::Leaf) {
    if (FExprNum->Leaf() == TvxExpressionNode::LeafKind::Const)
      FLeafConst = &FExprNum->PValue();
    else
      FLeafVar = static_cast<TvxDesignatorNode*>(FExprNum)->Var();
  }
  if (compound) {
    if (FExprNum && FVarPlain) FFast = FLeafConst || FLeafVar ? TFast::CompoundLeaf : TFast::CompoundNum;
  } else if (FExprNum && FExprNum->NumRoot() && FVarPlain) {
    // A lone typed leaf is copied faster as a variable or a constant.
    FFast = FExprDepth <= vxUnguardedTypedDepth ? TFast::StoreNum : TFast::StoreNumDeep;
  } else if (FExprNum && FVar->ClassType() == TvxArrayDesignator::StaticClass()) {
    FFast = TFast::StoreElem;
    if (FExprNum->Num() == TvxExpressionNode::NumKind::Leaf) FFast = TFast::StoreElemLeaf;
  } else if (FVarPlain && FExprPlain) {
    FFast = TFast::CopyVar;
  } else if (FVarPlain && FExprTree) {
    FFast = CallArithOf(FExprTree) ? TFast::CallArith : TFast::Tree;
  }
  FExec = &ExecVirtual;
  FInline = TInline::None;
  switch (FFast) {
    case TFast::StoreNum: SetRun<&RunStoreNum>(); FInline = TInline::Num; break;
    case TFast::StoreNumDeep: SetRun<&RunStoreNumDeep>(); break;
    case TFast::CopyVar: SetRun<&RunCopy>(); FInline = TInline::Copy; break;
    case TFast::StoreElem: SetRun<&RunStoreElem>(); FInline = TInline::Elem; break;
    case TFast::StoreElemLeaf: SetRun<&RunStoreElemLeaf>(); FInline = TInline::ElemLeaf; break;
    case TFast::Tree: SetRun<&RunTree>(); break;
    case TFast::CallArith: {
      const bool calls = FExprTree->Left()->Leaf() == TvxExpressionNode::LeafKind::Path &&
                         FExprTree->Right()->Leaf() == TvxExpressionNode::LeafKind::Path;
      if (FExprTree->ClassType() == TPlusNode::StaticClass())
        calls ? SetRun<&RunCallArith<TVarOp::Add, true>>() : SetRun<&RunCallArith<TVarOp::Add, false>>();
      else if (FExprTree->ClassType() == TMinusNode::StaticClass())
        calls ? SetRun<&RunCallArith<TVarOp::Subtract, true>>() : SetRun<&RunCallArith<TVarOp::Subtract, false>>();
      else
        calls ? SetRun<&RunCallArith<TVarOp::Multiply, true>>() : SetRun<&RunCallArith<TVarOp::Multiply, false>>();
      break;
    }
    case TFast::CompoundNum:
    case TFast::CompoundLeaf: {
      const bool leaf = FFast == TFast::CompoundLeaf;
      if (ClassType() == TvxAssignPlusStmt::StaticClass()) {
        leaf ? SetRun<&RunCompoundLeaf<TVarOp::Add>>() : SetRun<&RunCompoundTyped<TVarOp::Add>>();
        if (leaf) FInline = TInline::LeafAdd;
      } else if (ClassType() == TvxAssignMinusStmt::StaticClass()) {
        leaf ? SetRun<&RunCompoundLeaf<TVarOp::Subtract>>() : SetRun<&RunCompoundTyped<TVarOp::Subtract>>();
        if (leaf) FInline = TInline::LeafSub;
      }
      else if (ClassType() == TvxAssignMulStmt::StaticClass())
        leaf ? SetRun<&RunCompoundLeaf<TVarOp::Multiply>>() : SetRun<&RunCompoundTyped<TVarOp::Multiply>>();
      else if (ClassType() == TvxAssignDivStmt::StaticClass())
        leaf ? SetRun<&RunCompoundLeaf<TVarOp::Divide>>() : SetRun<&RunCompoundTyped<TVarOp::Divide>>();
      break;
    }
    default: break;
  }
}


// The value of the whole expression's tree, under its depth.
[[gnu::always_inline]] inline Variant TvxAssignmentStmt::TreeValue() const {
  TvxDepthGuard guard(FExprTreeDepth);
  return vxNodeValue(FExprTree);
}

// Each fast way is a function of its own that calls nothing but the typed
// computation, so that it saves no more than it uses; it ends in the generic
// path (a tail call) when it gives up.
void TvxAssignmentStmt::RunStoreNum(TvxAssignmentStmt* S) {
  if (!S->StoreTyped<false>()) [[unlikely]]
    S->AssignGeneric();
}

void TvxAssignmentStmt::RunStoreNumDeep(TvxAssignmentStmt* S) {
  if (!S->StoreTyped<true>()) [[unlikely]]
    S->AssignGeneric();
}

void TvxAssignmentStmt::RunCopy(TvxAssignmentStmt* S) {
  if (!S->CopyPlain()) [[unlikely]]
    S->AssignGeneric();
}

// Never gives up: the value goes in as the generic write takes it.
void TvxAssignmentStmt::RunTree(TvxAssignmentStmt* S) { Write(S->FVar, true, S->TreeValue()); }

// A constant or a plain variable into an element: a value of a kind without a
// counted payload goes in as it is, as the generic element write stores it.
void TvxAssignmentStmt::RunStoreElemLeaf(TvxAssignmentStmt* S) {
  if (!S->StoreElemLeafFast()) [[unlikely]]
    S->AssignGeneric();
}

void TvxAssignmentStmt::RunStoreElem(TvxAssignmentStmt* S) {
  if (!S->StoreElement()) [[unlikely]]
    S->AssignGeneric();
}

template <TVarOp Op>
void TvxAssignmentStmt::RunCompoundTyped(TvxAssignmentStmt* S) {
  if (!S->CompoundTyped<Op>()) [[unlikely]]
    S->ExecuteCompound(Op);
}

template <TVarOp Op>
void TvxAssignmentStmt::RunCompoundLeaf(TvxAssignmentStmt* S) {
  if (!S->CompoundLeafFast<Op>()) [[unlikely]]
    S->CompoundLeafSlow(Op);
}

[[gnu::noinline]] void TvxAssignmentStmt::CompoundLeafSlow(TVarOp Op) {
  TvxCustomVariable* v = FVar;
  if (!v->OnGetVarValue && !v->OnSetVarValue && !v->IsReadOnly()) {
    const Variant* e = LeafValue();
    TvxNum b;
    if (e && vxNumOfValue(*e, b) && CompoundNum(Op, v->PValue(), b)) return;
  }
  ExecuteCompound(Op);
}

// The value is computed before the target is touched.
void TvxAssignmentStmt::Execute() {
  RunLine();
  if (Terminated()) return;
  if (TRun run = FRun) {
    run(this);
    return;
  }
  AssignGeneric();
}

// What Execute (and RunCompound) do when FRun is Run. A list calls it only
// while the script is not terminated, so only the hook or a poll of the run
// can have terminated it when Run is reached.
template <TvxAssignmentStmt::TRun Run>
void TvxAssignmentStmt::ExecFast(TvxStatement* S) {
  auto* a = static_cast<TvxAssignmentStmt*>(S);
  if (--runstep::Countdown > 0 && a->FProgram->FRunLineNone) [[likely]] {
    Run(a);
    return;
  }
  ExecAfterLine<Run>(a);
}

// ExecFast's way through the hook or a poll, apart, so that the usual way
// keeps nothing across its call of Run.
template <TvxAssignmentStmt::TRun Run>
[[gnu::noinline]] void TvxAssignmentStmt::ExecAfterLine(TvxAssignmentStmt* A) {
  A->RunLineSlow();
  if (A->FProgram->FTerminated) return;
  Run(A);
}

[[gnu::noinline]] void TvxAssignmentStmt::AssignGeneric() {
  if (!FVar || !FExpr) Optimize();
  if (FExprTree) {
    Write(FVar, FVarPlain, TreeValue());
    return;
  }
  Write(FVar, FVarPlain, Read(FExpr, FExprPlain));
}

// x op e on raw numbers into x's storage, as VarOp and the typed write would
// leave it; false (x unchanged) when they would do anything else.
bool TvxAssignmentStmt::CompoundNum(TVarOp Op, Variant& Target, const TvxNum& Value) {
  TvxNum a, r;
  if (!vxNumOfValue(Target, a) || a.Type == varBoolean) return false;
  if (!vxNumOp(Op, a, Value, r) || !(FStoreAsIs >> r.Type & 1)) return false;
  vxStoreNum(Target, r);
  return true;
}

// x := x op e on raw numbers, for a plain target without hooks: Integer op
// Integer in place (an overflow is the generic path's to raise), any other
// numbers through CompoundNum. The target is looked at before the value is
// computed, as the generic path reads it first.
template <TVarOp Op>
[[gnu::always_inline]] inline bool TvxAssignmentStmt::CompoundTyped() {
  TvxCustomVariable* v = FVar;
  if (v->OnGetVarValue || v->OnSetVarValue || v->IsReadOnly()) return false;
  Variant& target = v->PValue();
  TvxNum b;
  if (!vxTryNumGuarded(FExprNum, FExprDepth, b)) return false;
  if constexpr (Op != TVarOp::Divide) {
    if (target.VarType() == varInteger && b.Type == varInteger && (FStoreAsIs >> varInteger & 1)) {
      std::int32_t i;
      if (!vxIntOp<Op>(target.RawInteger(), b.I, i)) return false;
      target.SetRawInteger(i);
      return true;
    }
  }
  return CompoundNum(Op, target, b);
}

template <TVarOp Op>
[[gnu::always_inline]] inline void TvxAssignmentStmt::RunCompound() {
  RunLine();
  if (Terminated()) return;
  if (TRun run = FRun) {
    run(this);
    return;
  }
  ExecuteCompound(Op);
}

// The target is read first, then the value computed; a target that is not a
// plain variable is therefore walked twice.
[[gnu::noinline]] void TvxAssignmentStmt::ExecuteCompound(TVarOp Op) {
  if (!FVar || !FExpr) Optimize();
  Variant v, e;
  if (Op == TVarOp::Add && FVarText && !FVar->OnGetVarValue && !FVar->OnSetVarValue) {
    if (AppendInPlace(v, e)) return;
  } else {
    v = Read(FVar, FVarPlain);
    e = Read(FExpr, FExprPlain);
  }
  VarOp(v, e, Op);
  Write(FVar, FVarPlain, std::move(v));
}

// Reading the target into a value and adding to it would share the variable's
// buffer and copy the whole text on every append. The target is held while the
// value is computed (so it is still read first); when the value is a text and
// the variable still holds that very buffer, the held copy is dropped and the
// text appended in place, with geometric growth.
bool TvxAssignmentStmt::AppendInPlace(Variant& V, Variant& E) {
  auto* target = static_cast<TvxStringVariable*>(FVar);
  String before = target->Str();
  E = Read(FExpr, FExprPlain);
  const TVarType vt = E.VarType();
  const String& now = target->Str();
  const bool unchanged = now.data() == before.data() && now.size() == before.size();
  if (!unchanged || (vt != varUString && vt != varString && vt != varOleStr)) {
    V = Variant(std::move(before));
    return false;
  }
  before.clear();
  target->PStr().append(E.AsString().view());
  return true;
}

void TvxAssignPlusStmt::Execute() { RunCompound<TVarOp::Add>(); }
void TvxAssignMinusStmt::Execute() { RunCompound<TVarOp::Subtract>(); }
void TvxAssignMulStmt::Execute() { RunCompound<TVarOp::Multiply>(); }
void TvxAssignDivStmt::Execute() { RunCompound<TVarOp::Divide>(); }

// --- Calls -------------------------------------------------------------------------------

TvxCallStmt::~TvxCallStmt() = default;

void TvxCallStmt::Execute() {
  RunLine();
  if (Terminated()) return;
  TvxDesignator* d = FDesignator.get();
  if (FModificator.empty()) {
    d->SetNeedResult(false);
    d->GetValue();
  } else if (FModificator == u"+" || FModificator == u"-") {
    Variant v = d->GetValue();
    VarOp(v, Variant(std::int32_t{1}), FModificator == u"+" ? TVarOp::Add : TVarOp::Subtract);
    d->SetValue(v);
  }
}

// --- If and case -------------------------------------------------------------------------

TvxIfStmt::TvxIfStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName)
    : TvxStatement(AProgram, ASourcePos, AUnitName), FElseStmt(new TvxStatement(AProgram, ASourcePos, AUnitName)) {
  FExec = &ExecIf;
}

TvxIfStmt::~TvxIfStmt() = default;

void TvxIfStmt::Execute() {
  RunLine();
  if (Terminated()) return;
  if (IsTrue(FCondition.get()))
    RunBody();
  else
    FElseStmt->RunBody();
}

// A list calls it only while the script is not terminated: only the hook or
// a poll of the run can have terminated it before the condition. The common
// case (a condition compared in place, a branch of one assignment or call)
// stays here; everything else goes out of line, so that this frame holds
// nothing for it.
void TvxIfStmt::ExecIf(TvxStatement* S) {
  auto* s = static_cast<TvxIfStmt*>(S);
  if (--runstep::Countdown <= 0 || !s->FProgram->FRunLineNone) [[unlikely]]
    return s->RunAfterLine();
  s->RunTested();
}

void TvxIfStmt::RunAfterLine() {
  RunLineSlow();
  if (FProgram->FTerminated) return;
  RunTested();
}

// Nothing since the script's test can have terminated it. The one statement
// of a branch runs as the branch's list would run it, in the if's own
// program; only the list that runs this if, in that program too, catches
// what the statement raises, and the position it records is the statement's,
// set here, as the branch's list would record it. Every way out of the
// common case is a return or a call in tail position, so that it takes no
// frame.
[[gnu::always_inline]] inline void TvxIfStmt::RunTested() {
  TvxScript* prog = FProgram;
  const int holds = HoldsFast();
  if (holds < 0) [[unlikely]]
    return RunOnGeneric();
  TvxStatement* part = holds ? this : FElseStmt.get();
  if (TvxStatement* only = part->UnitFreeChild()) [[likely]] {
    if (!prog->FErrorPos.empty()) [[unlikely]]
      return RunCleared(prog, only);
    return RunForList(prog, only);
  }
  // An empty branch (an if without else) does what the list would: the
  // recorded position is cleared.
  if (part->Count() == 0) {
    if (!prog->FErrorPos.empty()) [[unlikely]]
      return RunCleared(prog, nullptr);
    return;
  }
  RunBranch(part);
}

// A list clears the recorded position before its statements (if any).
void TvxIfStmt::RunCleared(TvxScript* Prog, TvxStatement* Only) {
  Prog->FErrorPos.clear();
  if (Only) RunForList(Prog, Only);
}

void TvxIfStmt::RunOnGeneric() {
  RunBranch(IsTrue(FCondition.get()) ? this : FElseStmt.get());
}

void TvxIfStmt::RunBranch(TvxStatement* Part) { Part->RunBody(); }

// A comparison of an Integer variable with an Integer constant in place, as
// its typed function computes it (it gives up on a read hook or another kind
// of value, and so does this).
[[gnu::always_inline]] inline int TvxIfStmt::HoldsFast() {
  TvxExpressionNode* root = FCondition->TypedRoot();
  if (!root) return -1;
  const unsigned k = static_cast<unsigned>(root->Num()) - static_cast<unsigned>(TvxExpressionNode::NumKind::Less);
  if (k >= 6 || root->NumFunc() != vxIntVarConstCompare[k]) return -1;
  auto* op = static_cast<TvxOperatorNode*>(root);
  TvxCustomVariable* v = op->OperandVar(0);
  const Variant* c = op->OperandConst(1);
  if (v->OnGetVarValue) return -1;
  const Variant& x = v->PValue();
  if (x.VarType() != varInteger || c->VarType() != varInteger) [[unlikely]]
    return -1;
  const std::int32_t a = x.RawInteger(), b = c->RawInteger();
  // Without a branch on the kind: the outcome (0 less, 1 equal, 2 greater)
  // picks its bit from the kind's three, for <, >, <=, >=, = and <> in turn.
  constexpr std::uint32_t kHolds = 0b001 | 0b100 << 3 | 0b011 << 6 | 0b110 << 9 | 0b010 << 12 | 0b101 << 15;
  const unsigned outcome = static_cast<unsigned>(a >= b) + static_cast<unsigned>(a > b);
  return static_cast<int>(kHolds >> (3 * k + outcome) & 1);
}

TvxCaseSelector::~TvxCaseSelector() = default;

TvxCaseStmt::TvxCaseStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName)
    : TvxStatement(AProgram, ASourcePos, AUnitName), FElseStmt(new TvxStatement(AProgram, ASourcePos, AUnitName)) {}

TvxCaseStmt::~TvxCaseStmt() = default;

// The value is computed once, before the line hook; the first branch whose
// values hold it runs, and no other.
void TvxCaseStmt::Execute() {
  Variant v = Evaluate(FCondition.get());
  RunLine();
  if (Terminated()) return;
  for (TObject* o : FItems) {
    auto* selector = static_cast<TvxCaseSelector*>(o);
    bool match;
    try {
      match = selector->Check(v);
    } catch (const Exception&) {
      FProgram->FLastSourcePos = &FSourcePos;
      throw;
    }
    if (match) {
      selector->ExecuteList();
      return;
    }
  }
  FElseStmt->Execute();
}

// --- Try ---------------------------------------------------------------------------------

TvxTryStmt::TvxTryStmt(TvxScript* AProgram, const TvxSourcePos& ASourcePos, const String& AUnitName)
    : TvxStatement(AProgram, ASourcePos, AUnitName), FExceptStmt(new TvxStatement(AProgram, ASourcePos, AUnitName)) {}

TvxTryStmt::~TvxTryStmt() = default;

void TvxTryStmt::Execute() {
  RunLine();
  if (Terminated()) return;
  if (FIsExcept)
    ExecuteExcept();
  else
    ExecuteFinally();
}

// An ordinary error leaving the protected part is finished here: the script
// sees its class name and message, and the except part runs (outside the C++
// handler, so an error it raises leaves cleanly). Anything else passes.
void TvxTryStmt::ExecuteExcept() {
  String className, message;
  try {
    ExecuteList();
    return;
  } catch (const EAbort&) {
    throw;  // the end of the run, not an error of the script
  } catch (const Exception& e) {
    className = e.ClassName();
    message = e.Message();
  }
  TvxScript* prog = FProgram;
  prog->SetVariables(u"ExceptionClassName", Variant(className));
  prog->SetVariables(u"ExceptionMessage", Variant(message));
  prog->FErrorPos = prog->LastSourcePos();
  FExceptStmt->Execute();
}

// The finally part runs whether the protected part completed or an error is
// passing. A break, continue or exit taken in the protected part waits until
// the whole finally part has run (its flags would stop the finally list after
// its first statement), then goes on.
void TvxTryStmt::ExecuteFinally() {
  TvxScript* prog = FProgram;
  std::exception_ptr passing;
  try {
    ExecuteList();
  } catch (...) {
    passing = std::current_exception();
  }
  String errorPos;
  const TvxSourcePos* lastPos = nullptr;
  if (passing) {
    errorPos = prog->FErrorPos;
    lastPos = prog->FLastSourcePos;
  }
  const bool exitCalled = prog->FExitCalled, breakCalled = prog->FBreakCalled,
             continueCalled = prog->FContinueCalled;
  prog->FExitCalled = prog->FBreakCalled = prog->FContinueCalled = false;
  FExceptStmt->Execute();
  prog->FExitCalled = exitCalled;
  prog->FBreakCalled = breakCalled;
  prog->FContinueCalled = continueCalled;
  if (passing) {
    prog->FErrorPos = errorPos;
    prog->FLastSourcePos = lastPos;
    std::rethrow_exception(passing);
  }
}

// --- Break, continue, exit, with ---------------------------------------------------------

void TvxBreakStmt::Execute() { FProgram->FBreakCalled = true; }

void TvxContinueStmt::Execute() { FProgram->FContinueCalled = true; }

void TvxExitStmt::Execute() {
  RunLine();
  FProgram->FExitCalled = true;
}

TvxWithStmt::~TvxWithStmt() = default;

void TvxWithStmt::Execute() {
  ExecuteList();
  FVariable->SetValue(FDesignator->GetValue());
}

}  // namespace vx
