// vx_designator_elem: the typed slot of a declared array's element, inline
// for the statements and the typed expression nodes that read and write
// elements on raw numbers (internal to the engine).
#pragma once

#include "engine/vx_designator.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_items.h"

namespace vx {

// The index must be typed and side-effect free as a whole: the typed path
// computes it, and only a plain Integer result is taken.
[[gnu::always_inline]] inline Variant* TvxArrayDesignator::TypedSlot() {
  if (FDirect != 1) [[unlikely]] {
    if (FDirect != 0) return nullptr;
    ClassifyDirect();
    if (FDirect != 1) return nullptr;
  }
  TvxExpressionNode* root = FIndexExpr->TypedRoot();
  if (!root || FIndexParam->OnSetVarValue || FIndexParam->IsReadOnly()) return nullptr;
  TvxNum ix;
  if (!vxTryNumGuarded(root, FIndexExpr->TypedDepth(), ix) || ix.Type != varInteger) return nullptr;
  Variant& array = FRefItem->PValue();
  if (!array.IsArray() || array.IsByRef()) return nullptr;
  TVarArray* a = const_cast<TVarArray*>(array.ArrayData());
  if (a->refs != 1 || a->ElementType != varVariant || a->Bounds.size() != 1) return nullptr;
  const TVarArrayBound& b = a->Bounds[0];
  if (ix.I < b.LowBound || ix.I > b.HighBound) return nullptr;
  return &a->Items[static_cast<std::size_t>(ix.I - b.LowBound)];
}

}  // namespace vx
