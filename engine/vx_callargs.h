// vx_callargs: what the designator walk and the procedure call share when they
// hand arguments to parameters (internal to the engine).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/vx_designator.h"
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

// Hands a call step's arguments to its parameters; every argument is
// evaluated before any is written (a lone one needs no buffer: nothing can read
// the parameter between its evaluation and its write). Returns how many were
// passed. Always inlined: it is on the path of every script procedure call.
[[gnu::always_inline]] inline std::size_t TvxDesignatorItem::PassArguments() {
  const std::size_t argCount = std::min(FParams.size(), FItems.size());
  if (argCount == 1) {
    auto* e = static_cast<TvxCustomExpression*>(FItems[0]);
    vxWriteParam(FParams[0], FPlainParams, e ? e->GetValue() : Variant());
  } else if (argCount > 1) {
    TvxArgBuffer args(argCount);
    for (std::size_t k = 0; k < argCount; ++k) {
      auto* e = static_cast<TvxCustomExpression*>(FItems[k]);
      if (e) args[k] = e->GetValue();
    }
    for (std::size_t k = 0; k < argCount; ++k) vxWriteParam(FParams[k], FPlainParams, std::move(args[k]));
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
