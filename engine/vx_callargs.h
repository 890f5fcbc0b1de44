// vx_callargs: what the designator walk and the procedure call share when they
// hand arguments to parameters (internal to the engine).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/vx_designator.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_items.h"

namespace vx {

// Argument values of a call: on the stack for the common few.
class TvxArgBuffer {
public:
  explicit TvxArgBuffer(std::size_t n)
      : FData(n <= kInline ? FInline : (FHeap = std::make_unique<Variant[]>(n)).get()) {}
  Variant& operator[](std::size_t i) noexcept { return FData[i]; }

private:
  static constexpr std::size_t kInline = 4;
  Variant FInline[kInline];
  std::unique_ptr<Variant[]> FHeap;
  Variant* FData;
};

// An argument goes into its parameter as the parameter's SetValue would store
// it: a plain TvxParamItem without a write hook stores it as it is.
inline void vxWriteParam(TvxParamItem* p, bool plain, Variant&& v) {
  if (plain && !p->OnSetVarValue && !p->IsReadOnly())
    p->PValue() = std::move(v);
  else
    p->SetValue(v);
}

// An argument's value; a typed expression is computed on raw numbers, without
// its virtual GetValue (the same value: the typed path gives way to the
// generic one whenever they would differ).
[[gnu::always_inline]] inline Variant vxArgumentValue(TvxCustomExpression* e) {
  if (TvxExpressionNode* root = e->TypedRoot()) {
    TvxNum r;
    if (vxTryNumGuarded(root, e->TypedDepth(), r)) return r.ToVariant();
  }
  return e->GetValue();
}

// Hands a call step's arguments to its parameters; every argument is
// evaluated before any is written (a lone one needs no buffer: nothing can read
// the parameter between its evaluation and its write). Returns how many were
// passed. Always inlined: it is on the path of every script procedure call. A
// lone typed argument goes straight into a plain parameter's storage.
[[gnu::always_inline]] inline std::size_t TvxDesignatorItem::PassArguments() {
  const std::size_t argCount = std::min(FParams.size(), FItems.size());
  if (argCount == 1) {
    auto* e = static_cast<TvxCustomExpression*>(FItems[0]);
    TvxParamItem* p = FParams[0];
    if (!e) {
      vxWriteParam(p, FPlainParams, Variant());
      return 1;
    }
    if (TvxExpressionNode* root = e->TypedRoot(); root && FPlainParams && !p->OnSetVarValue && !p->IsReadOnly()) {
      TvxNum r;
      if (vxTryNumGuarded(root, e->TypedDepth(), r)) {
        vxStoreNum(p->PValue(), r);
        return 1;
      }
    }
    vxWriteParam(p, FPlainParams, e->GetValue());
  } else if (argCount > 1) {
    PassSeveralArguments(argCount);
  }
  return argCount;
}

// After the call: what the callee left in by-reference parameters goes back
// to the arguments' designators.
[[gnu::always_inline]] inline void TvxDesignatorItem::ReturnVarArguments(std::size_t ArgCount) {
  if (!FHasVarParams) return;
  for (std::size_t k = 0; k < ArgCount; ++k) {
    if (!FParams[k]->IsVarParam()) continue;
    if (auto* e = static_cast<TvxCustomExpression*>(FItems[k])) e->SetValue(FParams[k]->GetValue());
  }
}

}  // namespace vx
