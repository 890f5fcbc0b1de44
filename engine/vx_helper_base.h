// vx_helper_base: the base of items whose value is computed by calling the host.
//
// A member helper is one step of an access path: before each use the designator
// walk gives it the item and the value of the previous step (the object the
// member applies to) and the program the path belongs to. Helpers are shared:
// the same helper object serves every path that names the member, so this state
// lives only for the duration of one step.
#pragma once

#include "engine/vx_items.h"

namespace vx {

class TvxScript;
class TvxExpressionNode;

class TvxCustomHelper : public TvxCustomVariable {
  VX_CLASS(TvxCustomHelper, TvxCustomVariable)

public:
  using TvxCustomVariable::TvxCustomVariable;

  // True for helpers that hold a counted reference in their parent value; the
  // designator asks them to drop it (ClearInternalReferences) after the walk.
  virtual bool IsAutoReference() const { return false; }
  virtual void ClearInternalReferences() {}

  TvxCustomVariable* ParentRef() const noexcept { return FParentRef; }
  void SetParentRef(TvxCustomVariable* Value) noexcept { FParentRef = Value; }
  const Variant& ParentValue() const noexcept { return FParentValue; }
  virtual void SetParentValue(const Variant& Value) { FParentValue = Value; }
  TvxScript* Prog() const noexcept { return FProgram; }
  void SetProg(TvxScript* Value) noexcept { FProgram = Value; }

protected:
  TvxCustomVariable* FParentRef = nullptr;
  Variant FParentValue = Variant::Null();
  TvxScript* FProgram = nullptr;
};

// The base through which statements, designator arguments and set constructors
// hold expressions; the expression trees themselves live in vx_iexpression.
class TvxCustomExpression : public TvxCustomVariable {
  VX_CLASS(TvxCustomExpression, TvxCustomVariable)

public:
  using TvxCustomVariable::TvxCustomVariable;

  // The root of the tree when the typed path (vx_iexpression) can compute the
  // whole expression, else nullptr; TypedDepth is the depth its evaluation reserves.
  TvxExpressionNode* TypedRoot() const noexcept { return FTypedRoot; }
  int TypedDepth() const noexcept { return FTypedDepth; }

protected:
  int FTypedDepth = 1;  // first: it shares the last word of the item's fields
  TvxExpressionNode* FTypedRoot = nullptr;
};

}  // namespace vx
