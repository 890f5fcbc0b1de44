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
// the index (the common a[i]) is read in its storage.
template <bool Write>
[[gnu::always_inline]] inline bool TvxArrayDesignator::PlanSlot(TvxSlotPlan& Plan) {
  if (FDirect != 1) [[unlikely]] {
    if (FDirect != 0) return false;
    ClassifyDirect();
    if (FDirect != 1) return false;
  }
  TvxParamItem* param = FIndexParam;
  if (param->OnSetVarValue || param->IsReadOnly()) return false;
  if (TvxCustomVariable* v = FIndexVar) {
    if (v->OnGetVarValue) return false;
    Plan.Index = &v->PValue();
  } else {
    if (!FIndexRoot) return false;
    Plan.Index = nullptr;
    Plan.Root = FIndexRoot;
    Plan.Depth = FIndexDepth;
  }
  Variant& array = FRefItem->PValue();
  // An array held by value (not by reference).
  if ((array.VarType() & (varArray | varByRef)) != varArray) return false;
  TVarArray* a = const_cast<TVarArray*>(array.RawArray());
  // A write edits the array in place, which only its one holder may do.
  if constexpr (Write) {
    if (a->refs != 1) return false;
  }
  if (a->ElementType != varVariant || a->Bounds.size() != 1) return false;
  const TVarArrayBound& b = a->Bounds[0];
  if (b.HighBound < b.LowBound) return false;
  Plan.Items = a->Items.data();
  Plan.Low = b.LowBound;
  Plan.Span = static_cast<std::uint32_t>(b.HighBound) - static_cast<std::uint32_t>(b.LowBound);
  return true;
}

// The slot of the index's element, or nullptr: an index that is no Integer or
// lies outside the bounds.
[[gnu::always_inline]] inline Variant* vxPlannedSlot(const TvxSlotPlan& Plan) {
  std::int32_t ix;
  if (const Variant* x = Plan.Index) {
    if (x->VarType() != varInteger) return nullptr;
    ix = x->RawInteger();
  } else {
    TvxNum n;
    if (!vxTryNumGuarded(Plan.Root, Plan.Depth, n) || n.Type != varInteger) return nullptr;
    ix = n.I;
  }
  const std::uint32_t offset = static_cast<std::uint32_t>(ix) - static_cast<std::uint32_t>(Plan.Low);
  if (offset > Plan.Span) return nullptr;
  return Plan.Items + offset;
}

template <bool Write>
[[gnu::always_inline]] inline Variant* TvxArrayDesignator::TypedSlot() {
  TvxSlotPlan plan;
  if (!PlanSlot<Write>(plan)) return nullptr;
  return vxPlannedSlot(plan);
}

}  // namespace vx
