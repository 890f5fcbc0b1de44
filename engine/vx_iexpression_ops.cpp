// Evaluation of expression nodes: the interpreter's innermost loop.
//
// Each binary node computes its left operand into the result temporary, the
// right one into a second temporary, and lets the value model combine them in
// place (VarOp and VarCompare have inline paths for two Integers). The left
// operand is always evaluated completely before the right one, each exactly
// once, except where and/or short-circuit on two Boolean operands.
#include "engine/vx_classvar.h"
#include "engine/vx_designator.h"
#include "engine/vx_iexpression.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_object.h"
#include "rtl/vx_sysconst.h"

namespace vx {

// A plain variable without a read hook is read straight from its storage.
Variant TvxDesignatorNode::GetValue() {
  if (FDirect && !FVar->OnGetVarValue) return FVar->PValue();
  return FVar->GetValue();
}

Variant TvxSetNode::GetValue() { return FSetExpression->GetValue(); }

namespace {

// A leaf's value in place when it can be read so, else the node's value in Tmp.
inline const Variant& ValueOf(TvxExpressionNode* n, Variant& Tmp) {
  switch (n->Leaf()) {
    case TvxExpressionNode::LeafKind::Const: return n->PValue();
    case TvxExpressionNode::LeafKind::Var: {
      TvxCustomVariable* v = static_cast<TvxDesignatorNode*>(n)->Var();
      if (!v->OnGetVarValue) return v->PValue();
      break;
    }
    case TvxExpressionNode::LeafKind::Path:
      Tmp = static_cast<TvxDesignatorNode*>(n)->Var()->GetValue();
      return Tmp;
    default: break;
  }
  Tmp = vxNodeValue(n);
  return Tmp;
}

// A node's value; a leaf's without the virtual call.
inline Variant Eval(TvxExpressionNode* n) {
  switch (n->Leaf()) {
    case TvxExpressionNode::LeafKind::Const: return n->PValue();
    case TvxExpressionNode::LeafKind::Var: {
      TvxCustomVariable* v = static_cast<TvxDesignatorNode*>(n)->Var();
      if (!v->OnGetVarValue) return v->PValue();
      break;
    }
    case TvxExpressionNode::LeafKind::Path: return static_cast<TvxDesignatorNode*>(n)->Var()->GetValue();
    default: break;
  }
  return vxNodeValue(n);
}

// A leaf whose reading has no side effect.
inline bool IsLeaf(TvxExpressionNode* n) {
  return n->Leaf() == TvxExpressionNode::LeafKind::Const || n->Leaf() == TvxExpressionNode::LeafKind::Var;
}

// The right operand is evaluated after the left one has been copied, so it may
// be read in place.
inline Variant Binary(TvxExpressionNode* l, TvxExpressionNode* r, TVarOp op) {
  Variant a = Eval(l);
  // A path's value (a call's, say) is built in the one temporary, not
  // assigned into it.
  const bool path = r->Leaf() == TvxExpressionNode::LeafKind::Path;
  Variant tmp = path ? static_cast<TvxDesignatorNode*>(r)->Var()->GetValue() : Variant();
  VarOp(a, path ? tmp : ValueOf(r, tmp), op);
  return a;
}

// The left operand is read in place only when evaluating the right one cannot
// change it (the right one is a leaf too).
inline TVarCompare Compare(TvxExpressionNode* l, TvxExpressionNode* r) {
  if (IsLeaf(r)) {
    Variant ta, tb;
    const Variant& a = ValueOf(l, ta);
    return VarCompare(a, ValueOf(r, tb));
  }
  Variant a = Eval(l);
  Variant tb;
  return VarCompare(a, ValueOf(r, tb));
}

}  // namespace

Variant TNoneNode::GetValue() { return FLeft ? FLeft->GetValue() : Variant::Null(); }
// Brackets never survive Finalize; should one be left, it passes its content through.
Variant TLeftBracketNode::GetValue() { return FLeft ? FLeft->GetValue() : Variant::Null(); }
Variant TRightBracketNode::GetValue() { return FLeft ? FLeft->GetValue() : Variant::Null(); }

Variant TGreatNode::GetValue() { return Variant(Compare(FLeft, FRight) == TVarCompare::Greater); }
Variant TLessNode::GetValue() { return Variant(Compare(FLeft, FRight) == TVarCompare::Less); }
Variant TLessEqNode::GetValue() {
  TVarCompare c = Compare(FLeft, FRight);
  return Variant(c == TVarCompare::Less || c == TVarCompare::Equal);
}
Variant TGreatEqNode::GetValue() {
  TVarCompare c = Compare(FLeft, FRight);
  return Variant(c == TVarCompare::Greater || c == TVarCompare::Equal);
}
Variant TNonEqNode::GetValue() { return Variant(Compare(FLeft, FRight) != TVarCompare::Equal); }
Variant TEqNode::GetValue() { return Variant(Compare(FLeft, FRight) == TVarCompare::Equal); }

Variant TPlusNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Add); }
Variant TMinusNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Subtract); }
Variant TMulNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Multiply); }
Variant TDivFloatNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Divide); }
Variant TDivIntNode::GetValue() { return Binary(FLeft, FRight, TVarOp::IntDivide); }
Variant TModNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Modulus); }
Variant TXorNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Xor); }
Variant TShlNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Shl); }
Variant TShrNode::GetValue() { return Binary(FLeft, FRight, TVarOp::Shr); }

// A text (script or narrow) on the left joins with the right operand's text;
// anything else adds like "+".
Variant TStrCatNode::GetValue() {
  Variant a = FLeft->GetValue();
  TVarType t = a.VarType();
  if (t != varUString && t != varString) {
    Variant b = FRight->GetValue();
    VarOp(a, b, TVarOp::Add);
    return a;
  }
  Variant b = FRight->GetValue();
  String s = a.AsString();
  s.append(b.AsString().view());
  return Variant(std::move(s));
}

// With two Boolean operands the right one is evaluated only when the left does
// not decide; the result is then the right operand's value as it is.
Variant TOrNode::GetValue() {
  Variant a = Eval(FLeft);
  if (FOptimizeBool) return a.AsBoolean() ? a : Eval(FRight);
  Variant tmp;
  VarOp(a, ValueOf(FRight, tmp), TVarOp::Or);
  return a;
}

Variant TAndNode::GetValue() {
  Variant a = Eval(FLeft);
  if (FOptimizeBool) return a.AsBoolean() ? Eval(FRight) : a;
  Variant tmp;
  VarOp(a, ValueOf(FRight, tmp), TVarOp::And);
  return a;
}

Variant TNotNode::GetValue() {
  Variant a = Eval(FLeft);
  VarNot(a);
  return a;
}

Variant TUnMinusNode::GetValue() {
  Variant a = Eval(FLeft);
  VarNeg(a);
  return a;
}

// Membership. A set constructor written in place is asked directly; any other
// right operand is an array value in which the triple low, Null, high stands
// for a range.
Variant TInNode::GetValue() {
  if (auto* set = vxAs<TvxSetNode>(FRight)) {
    Variant v = FLeft->GetValue();
    return Variant(set->SetExpression()->Check(v));
  }
  Variant arr = FRight->GetValue();
  std::int32_t high = arr.HighBound(1);  // raises for a value that is not an array
  Variant v = FLeft->GetValue();
  std::int32_t low = arr.LowBound(1);
  auto element = [&arr](std::int32_t i) { return arr.GetElement(&i, 1); };
  bool result = false;
  for (std::int32_t i = low; i <= high; ++i) {
    Variant e = element(i);
    result = VarEquals(v, e);
    if (!result && i < high - 1 && element(i + 1).IsNull()) {
      TVarCompare lo = VarCompare(v, e);
      TVarCompare hi = VarCompare(v, element(i + 2));
      result = (lo == TVarCompare::Greater || lo == TVarCompare::Equal) &&
               (hi == TVarCompare::Less || hi == TVarCompare::Equal);
      i += 2;
    }
    if (result) break;
  }
  return Variant(result);
}

// Class membership: the object the left operand refers to is an instance of the
// right operand's host class or of a descendant. nil (0) and Null are no
// instance of anything; a stale or forged reference raises.
Variant TIsNode::GetValue() {
  if (!FClass) {
    auto* dn = vxAs<TvxDesignatorNode>(FRight);
    TvxClassVariable* cls = dn ? vxAs<TvxClassVariable>(dn->FirstItem()) : nullptr;
    if (!cls || !cls->ClassRef()) throw EVariantInvalidOpError(String(SVarInvalidOp));
    FClass = cls->ClassRef();
  }
  Variant v = FLeft->GetValue();
  if (v.IsNull() || v.IsEmpty()) return Variant(false);
  TObject* obj = vxHandleToObject(v.AsInt64());
  return Variant(obj != nullptr && obj->InheritsFrom(FClass));
}

}  // namespace vx
