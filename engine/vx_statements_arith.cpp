// Assignments whose value is «a op b» with a call among the operands.
//
// (Apart from the other assignments: the compiler lays the small fast ways of
// vx_statements.cpp out better without these beside them.)
#include <cstdint>

#include "engine/vx_designator.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_items.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_statements.h"
#include "engine/vx_statements_run.h"
#include "rtl/vx_variant.h"

namespace vx {

namespace {
// An operand's value as the operator node reads it: a constant or a variable
// without a read hook from its storage, a path (a call) through its item, any
// other node through the typed path when it is a typed root, else its GetValue.
[[gnu::always_inline]] inline Variant OperandValue(TvxExpressionNode* n) {
  switch (n->Leaf()) {
    case TvxExpressionNode::LeafKind::Const: return n->PValue();
    case TvxExpressionNode::LeafKind::Var: {
      TvxCustomVariable* v = static_cast<TvxDesignatorNode*>(n)->Var();
      if (!v->OnGetVarValue) return v->PValue();
      return v->GetValue();
    }
    case TvxExpressionNode::LeafKind::Path: [[likely]] return static_cast<TvxDesignatorNode*>(n)->Var()->GetValue();
    default: return vxNodeValue(n);
  }
}
}  // namespace

// «a op b» whose operands are calls or typed subtrees, each computed once,
// the left one first, into a value of its own (a call's value is used as it
// came back, never computed again). Two Integers whose result does not
// overflow go into a target that stores an Integer as it is; anything else
// is combined by the value model, as the operator node does, and written as
// the generic write takes it.
bool TvxAssignmentStmt::CallArithOf(TvxExpressionNode* Root) {
  const TClass* c = Root->ClassType();
  if (c != TPlusNode::StaticClass() && c != TMinusNode::StaticClass() && c != TMulNode::StaticClass()) return false;
  if (Root->Num() != TvxExpressionNode::NumKind::None || !Root->Left() || !Root->Right()) return false;
  bool call = false;
  for (TvxExpressionNode* n : {Root->Left(), Root->Right()}) {
    if (n->Leaf() == TvxExpressionNode::LeafKind::Path)
      call = true;
    else if (n->Num() == TvxExpressionNode::NumKind::None)
      return false;
  }
  return call;
}

// Calls: both operands are paths, read through their items without the
// test of their kind.
template <TVarOp Op, bool Calls>
void TvxAssignmentStmt::RunCallArith(TvxAssignmentStmt* S) {
  TvxCustomVariable* v = S->FVar;
  TvxDepthGuard guard(S->FExprTreeDepth);
  Variant a = Calls ? static_cast<TvxDesignatorNode*>(S->FExprTree->Left())->Var()->GetValue()
                    : OperandValue(S->FExprTree->Left());
  Variant b = Calls ? static_cast<TvxDesignatorNode*>(S->FExprTree->Right())->Var()->GetValue()
                    : OperandValue(S->FExprTree->Right());
  std::int32_t r;
  if (a.VarType() == varInteger && b.VarType() == varInteger && vxIntOp<Op>(a.RawInteger(), b.RawInteger(), r) &&
      (S->FStoreAsIs >> varInteger & 1) && !v->OnSetVarValue && !v->IsReadOnly()) [[likely]] {
    Variant& dst = v->PValue();
    if (dst.VarType() == varInteger)
      dst.SetRawInteger(r);
    else
      dst = Variant(r);
    return;
  }
  CallArithSlow<Op>(S, a, b, guard);
}

// The rest of RunCallArith: the operands combined by the value model, the
// depth given back and only then the value written, as the generic write
// takes it; both operands are released before the write, the right one
// first.
template <TVarOp Op>
[[gnu::noinline]] void TvxAssignmentStmt::CallArithSlow(TvxAssignmentStmt* S, Variant& A, Variant& B,
                                                        TvxDepthGuard& Guard) {
  TvxCustomVariable* v = S->FVar;
  Variant value;
  std::int32_t r;
  if (A.VarType() == varInteger && B.VarType() == varInteger && vxIntOp<Op>(A.RawInteger(), B.RawInteger(), r)) {
    value = Variant(r);
  } else {
    VarOp(A, B, Op);
    value = std::move(A);
  }
  B = Variant();
  A = Variant();
  Guard.Release();
  // The typed write of a plain variable, short-cut when it would store the
  // value as it is and no write hook is set.
  if (!v->OnSetVarValue && !v->IsReadOnly() && TvxVariable::StoresAsIs(v->Typ(), value.VarType()))
    v->PValue() = std::move(value);
  else
    v->SetValue(value);
}

template void TvxAssignmentStmt::RunCallArith<TVarOp::Add, false>(TvxAssignmentStmt*);
template void TvxAssignmentStmt::RunCallArith<TVarOp::Subtract, false>(TvxAssignmentStmt*);
template void TvxAssignmentStmt::RunCallArith<TVarOp::Multiply, false>(TvxAssignmentStmt*);
template void TvxAssignmentStmt::RunCallArith<TVarOp::Add, true>(TvxAssignmentStmt*);
template void TvxAssignmentStmt::RunCallArith<TVarOp::Subtract, true>(TvxAssignmentStmt*);
template void TvxAssignmentStmt::RunCallArith<TVarOp::Multiply, true>(TvxAssignmentStmt*);

}  // namespace vx
