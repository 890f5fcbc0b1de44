// vx_designator_elem: the typed slot of a declared array's element, inline
// for the statements and the typed expression nodes that read and write
// elements on raw numbers (internal to the engine).
#pragma once

#include "engine/vx_designator.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_items.h"

namespace vx {

// The index must be typed and side-effect free as a whole: the typed path
// computes it, and only a plain Integer result is taken. A lone variable as
// the index (the common a[i]) is read in its storage here.
template <bool Write>
[[gnu::always_inline]] inline Variant* TvxArrayDesignator::TypedSlot() {
  if (FDirect != 1) [[unlikely]] {
    if (FDirect != 0) return nullptr;
    ClassifyDirect();
    if (FDirect != 1) return nullptr;
  }
  TvxParamItem* param = FIndexParam;
  if (param->OnSetVarValue || param->IsReadOnly()) return nullptr;
  std::int32_t ix;
  if (TvxCustomVariable* v = FIndexVar) {
    if (v->OnGetVarValue) return nullptr;
    const Variant& x = v->PValue();
    if (x.VarType() != varInteger) return nullptr;
    ix = x.RawInteger();
  } else {
    if (!FIndexRoot) return nullptr;
    TvxNum n;
    if (!vxTryNumGuarded(FIndexRoot, FIndexDepth, n) || n.Type != varInteger) return nullptr;
    ix = n.I;
  }
  Variant& array = FRefItem->PValue();
  // An array held by value (not by reference).
  if ((array.VarType() & (varArray | varByRef)) != varArray) return nullptr;
  TVarArray* a = const_cast<TVarArray*>(array.RawArray());
  // A write edits the array in place, which only its one holder may do.
  if constexpr (Write) {
    if (a->refs != 1) return nullptr;
  }
  if (a->ElementType != varVariant || a->Bounds.size() != 1) return nullptr;
  const TVarArrayBound& b = a->Bounds[0];
  if (ix < b.LowBound || ix > b.HighBound) return nullptr;
  return &a->Items[static_cast<std::size_t>(ix - b.LowBound)];
}

}  // namespace vx
